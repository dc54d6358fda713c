#include "tuning/GraphWin.h"

#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Twips.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

GraphWin::GraphWin(QWidget* parent) : HideOnCloseWindow(parent) {
    setObjectName(QStringLiteral("GraphWin"));
    setWindowTitle(QStringLiteral("Tuning Display"));
    auto* layout = new QHBoxLayout(this);
    layout->addStretch(1);
    Controlsfr = named(new QGroupBox(QStringLiteral("Controls"), this), QStringLiteral("Controlsfr"));
    auto* controls = new QVBoxLayout(Controlsfr);

    HSLfr = named(new QGroupBox(QStringLiteral("HSL"), Controlsfr), QStringLiteral("HSLfr"));
    auto* hsl = new QHBoxLayout(HSLfr);
    HSLValid = named(new Lamp(HSLfr), QStringLiteral("HSLValid"));
    Colours::setBackColour(HSLValid, Colours::kRed);
    hsl->addWidget(HSLValid);
    controls->addWidget(HSLfr);

    Motorfr = named(new QGroupBox(QStringLiteral("Motor"), Controlsfr), QStringLiteral("Motorfr"));
    auto* motor = new QHBoxLayout(Motorfr);
    for (int k = 0; k < 2; ++k) {
        auto* button = named(new QPushButton(QString::number(k + 1), Motorfr), indexedName("MotorSelcb", k));
        button->setToolTip(QStringLiteral("Select motor #%1").arg(k + 1));
        motor->addWidget(button);
        MotorSelcb[static_cast<std::size_t>(k)] = button;
    }
    controls->addWidget(Motorfr);
    controls->addStretch(1);
    layout->addWidget(Controlsfr);
    resize(Twips::toPixels(12000), Twips::toPixels(6000));
}

void GraphWin::ShowHslValid(bool valid) {
    if (valid == m_hslValidShown)
        return;
    m_hslValidShown = valid;
    Colours::setBackColour(HSLValid, valid ? Colours::kGreen : Colours::kRed);
}

void GraphWin::ShowSecondMotorButton(bool shown) {
    MotorSelcb[1]->setVisible(shown);
}

void GraphWin::PutSample(int, double, float) {}

void GraphWin::SetEnable(bool) {}

void GraphWin::PutCommsJustWentBad() {}

void GraphWin::LoadTuningFileOnInit(const QString&) {}
