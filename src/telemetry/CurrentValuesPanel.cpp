/*
 * Builds the labels for the live motor and module values and fills them from the store on request.
 * The constructor creates every widget once, and the Show methods then only write to them, reading
 * the store through a reference, so the store must outlive the panel. The Qt parents own the
 * widgets; the panel keeps plain pointers and deletes nothing.
 */
#include "telemetry/CurrentValuesPanel.h"

#include "platform/Colours.h"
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

QString whole(float value) {
    return NumberFormat::format(value, QStringLiteral("0"));
}
QString oneDecimal(float value) {
    return NumberFormat::format(value, QStringLiteral("0.0"));
}
QString twoDecimals(float value) {
    return NumberFormat::format(value, QStringLiteral("0.00"));
}
// Only appends the sign: the value must already be in percent.
QString percent(float value) {
    return whole(value) + QLatin1Char('%');
}
// Only an exact zero reads "OFF"; a small non-zero power still shows as a percentage.
QString powerText(float value) {
    return value == 0.0f ? QStringLiteral("OFF") : percent(value);
}

// Makes the label for motor m and stores it in the member array passed by reference, which is how
// the Show methods find it later. The label shows "-" until its first value arrives.
LiveValueLabel* valueLabel(std::array<LiveValueLabel*, 2>& labels, const char* name, int m,
                           LiveValueLabel::Format format, QWidget* parent) {
    auto* label = named(new LiveValueLabel(QStringLiteral("-"), kWidestValue, QFrame::NoFrame, parent),
                        indexedName(name, m));
    label->setFormat(format);
    labels[static_cast<std::size_t>(m)] = label;
    return label;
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
    Voltagetb->setFormat(oneDecimal);
    Voltagetb->setToolTip(QStringLiteral("Current supply voltage for the QMT motor driver"));
    (new QVBoxLayout(VoltageFr))->addWidget(Voltagetb);
    ButtonFr = named(new QGroupBox(QStringLiteral("Button"), parent), QStringLiteral("ButtonFr"));
    Switchtb = named(new QLabel(QStringLiteral("-"), ButtonFr), QStringLiteral("Switchtb"));
    Switchtb->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(ButtonFr))->addWidget(Switchtb);
    // Hidden until ShowModuleValues first sees the button bit set, so a driver that never sets it
    // shows no button frame.
    ButtonFr->setVisible(false);
    // The label is the context object, so the connection ends with it. The lambda holds this, so
    // the panel must stay alive and in place while the label can be clicked.
    QObject::connect(Voltagetb, &LiveValueLabel::clicked, Voltagetb, [this] { Voltagetb_Click(); });
}

void CurrentValuesPanel::buildMotorFrames(QWidget* parent) {
    struct Value {
        // A reference, so that the pointer lands in the panel's own array and not in a copy that
        // ends with the loop pass.
        std::array<LiveValueLabel*, 2>& labels;
        const char* name;
        const char* caption;
        LiveValueLabel::Format format;
    };
    for (int m = 0; m < 2; ++m) {
        const auto i = static_cast<std::size_t>(m);
        QGroupBox* frame = MotorValuesfr[i] =
            named(new QGroupBox(QStringLiteral("Current Values"), parent), indexedName("MotorValuesfr", m));
        auto* grid = new QGridLayout(frame);
        // The order of the rows is the order on screen: the eight values fill two rows of four, so
        // cell 5, "D", goes to row 1, column 1.
        const Value values[] = {{ElecAngletb, "ElecAngletb", "Phase", whole},
                                {AxisRatetb, "AxisRatetb", "Rate", oneDecimal},
                                {AxisErrortb, "AxisErrortb", "Error", oneDecimal},
                                {AxisPtb, "AxisPtb", "P", twoDecimals},
                                {AxisItb, "AxisItb", "I", twoDecimals},
                                {AxisDtb, "AxisDtb", "D", twoDecimals},
                                {AxisPowertb, "AxisPowertb", "Power", powerText},
                                {AxisAngletb, "AxisAngletb", "Angle", oneDecimal}};
        int cell = 0;
        for (const Value& v : values) {
            LiveValueLabel* label = valueLabel(v.labels, v.name, m, v.format, frame);
            grid->addWidget(captionedValue(QString::fromLatin1(v.caption), label, frame), cell / 4, cell % 4);
            ++cell;
        }
        // Made under the panel's parent and put in no layout here; extGainValue hands it out for
        // placing elsewhere.
        m_extGainValues[i] = captionedValue(QStringLiteral("Ext Gain"),
                                            valueLabel(ExtGaintb, "ExtGaintb", m, percent, parent), parent);
    }
}

// The motor must be 0 or 1, as it indexes the arrays unchecked.
void CurrentValuesPanel::ShowMotorValues(int m) {
    const auto i = static_cast<std::size_t>(m);
    const MotorTelemetryRecord& t = m_values.MotorTelemetry[i];
    ElecAngletb[i]->setValue(t.ElecAngle);
    AxisRatetb[i]->setValue(t.AxisRate);
    AxisErrortb[i]->setValue(t.AxisError);
    AxisPtb[i]->setValue(t.Pcomp);
    AxisItb[i]->setValue(t.Icomp);
    AxisDtb[i]->setValue(t.Dcomp);
    ExtGaintb[i]->setValue(static_cast<float>(t.ExtGain));
    AxisPowertb[i]->setValue(t.Power);
    // The "Angle" caption stands for MotorAngle; the record's AxisAngle is not shown in this
    // panel.
    AxisAngletb[i]->setValue(t.MotorAngle);
}

void CurrentValuesPanel::ShowModuleValues() {
    Voltagetb->setValue(m_values.Voltage);
    // Bit 0 alone carries the button state; the other flag bits are ignored here.
    const bool on = (m_values.ButtonFlags & 1) != 0;
    // isHidden tells whether the frame itself was hidden, whereas isVisible would also be false
    // while its window is not shown. Once revealed, the frame stays, and a release only changes
    // the text to "Off".
    if (on && ButtonFr->isHidden())
        ButtonFr->setVisible(true);
    // Every message says it: the label is written only when it changes.
    const QString state = on ? QStringLiteral("On") : QStringLiteral("Off");
    if (Switchtb->text() != state)
        Switchtb->setText(state);
}

void CurrentValuesPanel::ShowStale(bool stale) {
    // The list holds addresses, so the arrays are not copied. Both motors' labels are covered,
    // even while the second frame is hidden; a new value label must be added here to grey with the
    // rest.
    for (const auto* labels : {&ElecAngletb, &AxisRatetb, &AxisErrortb, &AxisPtb, &AxisItb, &AxisDtb,
                               &ExtGaintb, &AxisPowertb, &AxisAngletb})
        for (LiveValueLabel* label : *labels)
            Colours::setStale(label, stale);
    Colours::setStale(Voltagetb, stale);
    Colours::setStale(Switchtb, stale);
}

// The second motor's external gain lies outside this frame, so its visibility is not changed here.
void CurrentValuesPanel::ShowSecondMotor(bool shown) {
    MotorValuesfr[1]->setVisible(shown);
}

// A click without Shift does nothing.
void CurrentValuesPanel::Voltagetb_Click() {
    if (m_platform.shiftHeld())
        m_host.ShowDebugDisplay();
}
