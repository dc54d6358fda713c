#include "telemetry/CurrentValuesPanel.h"

#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "platform/Platform.h"
#include "telemetry/CurrentValues.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// The widest text a motor value shows: the P, I and D outputs reach -512.00.
const QString kWidestValue = QStringLiteral("-000.00");

LiveValueLabel* valueLabel(std::array<LiveValueLabel*, 2>& labels, const char* name, int m, QWidget* parent) {
    auto* label = named(new LiveValueLabel(QStringLiteral("-"), kWidestValue, QFrame::NoFrame, parent),
                        indexedName(name, m));
    labels[static_cast<std::size_t>(m)] = label;
    return label;
}

QString percent(float value) {
    return NumberFormat::format(value, QStringLiteral("0")) + QLatin1Char('%');
}

// The text of a value by a number pattern.
auto pattern(const char* numberPattern) {
    return [numberPattern](float value) { return NumberFormat::format(value, QLatin1String(numberPattern)); };
}

} // namespace

CurrentValuesPanel::CurrentValuesPanel(const CurrentValues& values, Platform& platform, Host& host,
                                       QWidget* parent)
    : m_values(values), m_platform(platform), m_host(host) {
    buildMotorFrames(parent);
    VoltageFr = named(new QGroupBox(QStringLiteral("Voltage"), parent), QStringLiteral("VoltageFr"));
    Voltagetb =
        named(new LiveValueLabel(QStringLiteral("-"), QStringLiteral("-000.0"), QFrame::Panel, VoltageFr),
              QStringLiteral("Voltagetb"));
    Voltagetb->setToolTip(QStringLiteral("Current supply voltage for the QMT motor driver"));
    (new QVBoxLayout(VoltageFr))->addWidget(Voltagetb);
    ButtonFr = named(new QGroupBox(QStringLiteral("Button"), parent), QStringLiteral("ButtonFr"));
    Switchtb = named(new QLabel(QStringLiteral("-"), ButtonFr), QStringLiteral("Switchtb"));
    Switchtb->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(ButtonFr))->addWidget(Switchtb);
    ButtonFr->setVisible(false);
    QObject::connect(Voltagetb, &LiveValueLabel::clicked, Voltagetb, [this] { Voltagetb_Click(); });
}

void CurrentValuesPanel::buildMotorFrames(QWidget* parent) {
    struct Value {
        std::array<LiveValueLabel*, 2>& labels;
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
            LiveValueLabel* label = valueLabel(v.labels, v.name, m, frame);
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
    MotorShown& shown = m_shown[i];
    shown.ElecAngle.show(ElecAngletb[i], t.ElecAngle, pattern("0"));
    shown.AxisRate.show(AxisRatetb[i], t.AxisRate, pattern("0.0"));
    shown.AxisError.show(AxisErrortb[i], t.AxisError, pattern("0.0"));
    shown.Pcomp.show(AxisPtb[i], t.Pcomp, pattern("0.00"));
    shown.Icomp.show(AxisItb[i], t.Icomp, pattern("0.00"));
    shown.Dcomp.show(AxisDtb[i], t.Dcomp, pattern("0.00"));
    shown.ExtGain.show(ExtGaintb[i], static_cast<float>(t.ExtGain), percent);
    shown.Power.show(AxisPowertb[i], t.Power,
                     [](float v) { return v == 0.0f ? QStringLiteral("OFF") : percent(v); });
    shown.MotorAngle.show(AxisAngletb[i], t.MotorAngle, pattern("0.0"));
}

void CurrentValuesPanel::ShowModuleValues() {
    m_shownVoltage.show(Voltagetb, m_values.Voltage, pattern("0.0"));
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
