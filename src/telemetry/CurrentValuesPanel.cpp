#include "telemetry/CurrentValuesPanel.h"

#include "app/MainEntry.h"
#include "link/CommsLink.h"
#include "link/ConnectionPanel.h"
#include "link/PUPWait.h"
#include "logging/DebugDisp.h"
#include "logging/TelemetrySetup.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "platform/Platform.h"
#include "transactions/TestPanel.h"
#include "tuning/GraphWin.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>

namespace {

QLabel* valueLabel(std::array<QLabel*, 2>& labels, const char* name, int m, QWidget* parent) {
    auto* label = named(new QLabel(QStringLiteral("-"), parent), indexedName(name, m));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(40);
    labels[static_cast<std::size_t>(m)] = label;
    return label;
}

QString percent(double value) {
    return NumberFormat::format(value, QStringLiteral("0")) + QLatin1Char('%');
}

} // namespace

CurrentValuesPanel::CurrentValuesPanel(MainEntry& main) : m_main(main) {
    buildLabels();
    QObject::connect(Voltagetb, &ClickLabel::clicked, Voltagetb, [this] { Voltagetb_Click(); });
}

void CurrentValuesPanel::buildLabels() {
    struct Value {
        std::array<QLabel*, 2>& labels;
        const char* name;
        const char* caption;
    };
    for (int m = 0; m < 2; ++m) {
        const auto i = static_cast<std::size_t>(m);
        QGroupBox* frame = m_main.MotorValuesfr[i];
        auto* grid = static_cast<QGridLayout*>(frame->layout());
        const Value values[] = {{ElecAngletb, "ElecAngletb", "Phase"},
                                {AxisRatetb, "AxisRatetb", "Rate"},
                                {AxisErrortb, "AxisErrortb", "Error"},
                                {AxisPtb, "AxisPtb", "P"},
                                {AxisItb, "AxisItb", "I"},
                                {AxisDtb, "AxisDtb", "D"},
                                {AxisPowertb, "AxisPowertb", "Power"},
                                {AxisAngletb, "AxisAngletb", "Angle"}};
        int cell = 0;
        for (const Value& v : values) {
            QLabel* label = valueLabel(v.labels, v.name, m, frame);
            grid->addWidget(captionedValue(QString::fromLatin1(v.caption), label, frame), cell / 4, cell % 4);
            ++cell;
        }
        QGroupBox* gains = m_main.GainSettingsfr[i];
        QLabel* extGain = valueLabel(ExtGaintb, "ExtGaintb", m, gains);
        static_cast<QGridLayout*>(gains->layout())
            ->addWidget(captionedValue(QStringLiteral("Ext Gain"), extGain, gains), 1, 2);
    }
    Voltagetb = named(new ClickLabel(QStringLiteral("-"), m_main.VoltageFr), QStringLiteral("Voltagetb"));
    Voltagetb->setToolTip(QStringLiteral("Current supply voltage for the QMT motor driver"));
    m_main.VoltageFr->layout()->addWidget(Voltagetb);
    Switchtb = named(new QLabel(QStringLiteral("-"), m_main.ButtonFr), QStringLiteral("Switchtb"));
    Switchtb->setAlignment(Qt::AlignCenter);
    m_main.ButtonFr->layout()->addWidget(Switchtb);
}

void CurrentValuesPanel::showMotorValues(int m) {
    const auto i = static_cast<std::size_t>(m);
    const MotorTelemetryRecord& t = m_main.state().currentValues.MotorTelemetry[i];
    ElecAngletb[i]->setText(NumberFormat::format(t.ElecAngle, QStringLiteral("0")));
    AxisRatetb[i]->setText(NumberFormat::format(t.AxisRate, QStringLiteral("0.0")));
    AxisErrortb[i]->setText(NumberFormat::format(t.AxisError, QStringLiteral("0.0")));
    AxisPtb[i]->setText(NumberFormat::format(t.Pcomp, QStringLiteral("0.00")));
    AxisItb[i]->setText(NumberFormat::format(t.Icomp, QStringLiteral("0.00")));
    AxisDtb[i]->setText(NumberFormat::format(t.Dcomp, QStringLiteral("0.00")));
    ExtGaintb[i]->setText(percent(t.ExtGain));
    AxisPowertb[i]->setText(t.Power == 0.0f ? QStringLiteral("OFF") : percent(t.Power));
    AxisAngletb[i]->setText(NumberFormat::format(t.MotorAngle, QStringLiteral("0.0")));
    Colours::setBackColour(m_main.testPanel().TestDrivecb[i], m_main.state().currentValues.TuningActive[i]
                                                                  ? Colours::kGreen
                                                                  : Colours::kLightGrey);
}

void CurrentValuesPanel::ShowCurrentValues() {
    const CurrentValues& v = m_main.state().currentValues;
    showMotorValues(0);
    showMotorValues(1);

    Voltagetb->setText(NumberFormat::format(v.Voltage, QStringLiteral("0.0")));
    if ((v.ButtonFlags & 1) == 0) {
        Switchtb->setText(QStringLiteral("Off"));
    } else {
        if (m_main.ButtonFr->isHidden())
            m_main.ButtonFr->setVisible(true);
        Switchtb->setText(QStringLiteral("On"));
    }
    if (v.HslValid != HslValidShown) {
        HslValidShown = v.HslValid;
        Colours::setBackColour(m_main.graphWin().HSLValid, v.HslValid ? Colours::kGreen : Colours::kRed);
    }
    for (std::size_t j = 0; j < 3; ++j) {
        if (v.HslAxisValid[j] != HslAxisValidShown[j]) {
            HslAxisValidShown[j] = v.HslAxisValid[j];
            Colours::setBackColour(m_main.connectionPanel().QMTHSLValidInd[j],
                                   v.HslAxisValid[j] ? Colours::kGreen : Colours::kRed);
        }
    }
    m_main.ShowDebugID();
}

void CurrentValuesPanel::SetSingleMotorLayout(bool single) {
    if (single && !m_main.state().ViaNavrix) {
        m_main.graphWin().MotorSelcb[1]->setVisible(false);
        m_main.MotorConfigfr[1]->setVisible(false);
        m_main.MotorValuesfr[1]->setVisible(false);
        m_main.setWidthTwips(kOneMotorWidth);
    } else if (!single && m_main.state().ViaNavrix) {
        m_main.graphWin().MotorSelcb[1]->setVisible(true);
    }
    m_main.state().ViaNavrix = single;
}

void CurrentValuesPanel::ShowSecondMotor(bool shown) {
    m_main.MotorValuesfr[1]->setVisible(shown);
    m_main.MotorConfigfr[1]->setVisible(shown);
    m_main.setWidthTwips(shown ? kTwoMotorWidth : kOneMotorWidth);
}

void CurrentValuesPanel::SetDisplayVisible() {
    m_main.telemetrySetup().show();
    m_main.pupWait().hide();
    m_main.graphWin().show();
    m_main.show();
    m_main.commsLink().hide();
    m_main.state().DisplayShown = true;
    m_main.pupWait().StopInputSwitch();
}

void CurrentValuesPanel::Voltagetb_Click() {
    if (!m_main.platform().shiftHeld())
        return;
    m_main.debugDisp().show();
    m_main.DebugIDFr->setVisible(true);
}
