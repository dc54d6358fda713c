#include "telemetry/CurrentValuesPanel.h"

#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "platform/Platform.h"
#include "telemetry/CurrentValues.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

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

CurrentValuesPanel::CurrentValuesPanel(const CurrentValues& values, Platform& platform, Host& host,
                                       QWidget* parent)
    : m_values(values), m_platform(platform), m_host(host) {
    buildMotorFrames(parent);
    VoltageFr = named(new QGroupBox(QStringLiteral("Voltage"), parent), QStringLiteral("VoltageFr"));
    Voltagetb = named(new ClickLabel(QStringLiteral("-"), VoltageFr), QStringLiteral("Voltagetb"));
    Voltagetb->setToolTip(QStringLiteral("Current supply voltage for the QMT motor driver"));
    (new QVBoxLayout(VoltageFr))->addWidget(Voltagetb);
    ButtonFr = named(new QGroupBox(QStringLiteral("Button"), parent), QStringLiteral("ButtonFr"));
    Switchtb = named(new QLabel(QStringLiteral("-"), ButtonFr), QStringLiteral("Switchtb"));
    Switchtb->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(ButtonFr))->addWidget(Switchtb);
    ButtonFr->setVisible(false);
    QObject::connect(Voltagetb, &ClickLabel::clicked, Voltagetb, [this] { Voltagetb_Click(); });
}

void CurrentValuesPanel::buildMotorFrames(QWidget* parent) {
    struct Value {
        std::array<QLabel*, 2>& labels;
        const char* name;
        const char* caption;
    };
    for (int m = 0; m < 2; ++m) {
        const auto i = static_cast<std::size_t>(m);
        QGroupBox* frame = MotorValuesfr[i] =
            named(new QGroupBox(QStringLiteral("Current Values"), parent), indexedName("MotorValuesfr", m));
        auto* grid = new QGridLayout(frame);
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
        m_extGainValues[i] =
            captionedValue(QStringLiteral("Ext Gain"), valueLabel(ExtGaintb, "ExtGaintb", m, parent), parent);
    }
}

void CurrentValuesPanel::ShowMotorValues(int m) {
    const auto i = static_cast<std::size_t>(m);
    const MotorTelemetryRecord& t = m_values.MotorTelemetry[i];
    ElecAngletb[i]->setText(NumberFormat::format(t.ElecAngle, QStringLiteral("0")));
    AxisRatetb[i]->setText(NumberFormat::format(t.AxisRate, QStringLiteral("0.0")));
    AxisErrortb[i]->setText(NumberFormat::format(t.AxisError, QStringLiteral("0.0")));
    AxisPtb[i]->setText(NumberFormat::format(t.Pcomp, QStringLiteral("0.00")));
    AxisItb[i]->setText(NumberFormat::format(t.Icomp, QStringLiteral("0.00")));
    AxisDtb[i]->setText(NumberFormat::format(t.Dcomp, QStringLiteral("0.00")));
    ExtGaintb[i]->setText(percent(t.ExtGain));
    AxisPowertb[i]->setText(t.Power == 0.0f ? QStringLiteral("OFF") : percent(t.Power));
    AxisAngletb[i]->setText(NumberFormat::format(t.MotorAngle, QStringLiteral("0.0")));
}

void CurrentValuesPanel::ShowModuleValues() {
    Voltagetb->setText(NumberFormat::format(m_values.Voltage, QStringLiteral("0.0")));
    if ((m_values.ButtonFlags & 1) == 0) {
        Switchtb->setText(QStringLiteral("Off"));
    } else {
        if (ButtonFr->isHidden())
            ButtonFr->setVisible(true);
        Switchtb->setText(QStringLiteral("On"));
    }
}

void CurrentValuesPanel::ShowSecondMotor(bool shown) {
    MotorValuesfr[1]->setVisible(shown);
}

void CurrentValuesPanel::Voltagetb_Click() {
    if (m_platform.shiftHeld())
        m_host.ShowDebugDisplay();
}
