#include "logging/TelemetrySetup.h"

#include "platform/Twips.h"

#include <QCloseEvent>

TelemetrySetup::TelemetrySetup(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TelemetrySetup"));
    setWindowTitle(QStringLiteral("Data Logging"));
    resize(Twips::toPixels(3000), Twips::toPixels(3000));
}

void TelemetrySetup::LogTelemetryLine() {}

void TelemetrySetup::closeForGood()
{
    m_closingForGood = true;
    close();
}

void TelemetrySetup::closeEvent(QCloseEvent* event)
{
    if (m_closingForGood) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}
