#include "logging/TelemetrySetup.h"

#include "platform/Twips.h"

TelemetrySetup::TelemetrySetup(QWidget* parent) : HideOnCloseWindow(parent) {
    setObjectName(QStringLiteral("TelemetrySetup"));
    setWindowTitle(QStringLiteral("Data Logging"));
    resize(Twips::toPixels(3000), Twips::toPixels(3000));
}
