#include "logging/DebugDisp.h"

#include "platform/Twips.h"

DebugDisp::DebugDisp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("DebugDisp"));
    setWindowTitle(QStringLiteral("Debug Information"));
    resize(Twips::toPixels(4000), Twips::toPixels(1500));
}

void DebugDisp::PutDebugData(int, int, int, int, int, int, int) {}
