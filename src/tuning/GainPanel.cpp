/*
 * Edits a working copy of one motor's gains, compares it with the configuration and, while live
 * use is on, sends it to the driver. Choosing a motor loads m_gains from the configuration and
 * enables the panel. Steps, typed values and recalled memories then change m_gains and end in
 * ShowGains, which rewrites the labels and works out GainsModified and the button colours. The
 * timer sends m_gains on its own while Enab is ticked, and only WriteGainsToConfig carries the
 * working copy back to the configuration.
 */
#include "tuning/GainPanel.h"

#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "platform/Platform.h"
#include "tuning/ConfigGains.h"
#include "tuning/MemoryText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// One gain's place in the frame: its texts and the base names of its widgets. The name of a step
// button also gets the step size as its index, 0 for small and 1 for large.
struct GainColumn {
    TunedGain gain;
    const char* caption;
    const char* captionTip; ///< of the caption, where it differs from the value's
    const char* valueTip;
    const char* valueName;
    const char* incName;
    const char* decName;
};

// The rows must stay in the order of TunedGain. The value labels are stored by row number but
// looked up by at(gain), so a swapped row would show one gain's value under another's caption.
const std::array<GainColumn, 7> kColumns = {{
    {TunedGain::P, "P", nullptr, "Proportional Term (based on instantaneous error)", "Ptb", "PInccb",
     "PDeccb"},
    {TunedGain::I, "I", nullptr, "Integral term (based on any constant error)", "Itb", "IInccb", "IDeccb"},
    {TunedGain::IA, "IA", "I Angle", "Integral term (based on any constant error)", "IAtb", "IAInccb",
     "IADeccb"},
    {TunedGain::D, "D", nullptr, "Derivative component (based on rate)", "Dtb", "DInccb", "DDeccb"},
    {TunedGain::G, "G", nullptr, "The overall gain which affects P,I and D equally", "Gtb", "GInccb",
     "GDeccb"},
    {TunedGain::V1, "V1", nullptr, "The voltage used when the position error is small", "V1tb", "V1Inccb",
     "V1Deccb"},
    {TunedGain::V2, "V2", nullptr, "The voltage used when the position error is > theshold", "V2tb",
     "V2Inccb", "V2Deccb"},
}};

std::size_t at(TunedGain gain) {
    return static_cast<std::size_t>(gain);
}

QColor onOff(bool on) {
    return on ? Colours::kGreen : Colours::kLightGrey;
}

// The width is taken from "<<" for all step buttons, so that the single and double arrows line up.
QPushButton* smallButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("<<")) + 8);
    return b;
}

// Shapes the text only: m_gains keeps its full value, so steps do not build on a rounded number.
QString shown(TunedGain gain, double value) {
    switch (gain) {
    case TunedGain::P:
    case TunedGain::D:
    case TunedGain::G:
        return NumberFormat::format(value, QStringLiteral("0")) + QLatin1Char('%');
    case TunedGain::I:
        return NumberFormat::format(value, QStringLiteral("0"));
    case TunedGain::IA:
        return NumberFormat::format(value, QStringLiteral("0.00"));
    case TunedGain::V1:
    case TunedGain::V2:
        return NumberFormat::format(value, QStringLiteral("0.0"));
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when a new gain has no format.
    return {};
}

} // namespace

// SelectedMotor is a reference to the caller's variable, so a motor chosen here is seen there at
// once, and that variable must outlive the panel.
GainPanel::GainPanel(Platform& platform, ConfigGains& config, int& selectedMotor, QWidget* window,
                     QGroupBox* motorFrame)
    : m_platform(platform), m_config(config), SelectedMotor(selectedMotor) {
    buildGainFrame(window);
    buildMemoryFrame(window);
    buildMotorButtons(motorFrame);
    // Sets the tick but does not start the timer; showLive does that when the user switches live
    // use on.
    GainMsgTmr.setTick([this] { GainMsgTmr_Timer(); });
    connectEvents();
}

void GainPanel::buildGainFrame(QWidget* window) {
    Gainfr = named(new QGroupBox(QStringLiteral("Gain"), window), QStringLiteral("Gainfr"));
    auto* grid = new QGridLayout(Gainfr);
    grid->setContentsMargins(4, 2, 4, 4);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const GainColumn& column = kColumns[c];
        // Each gain spans two grid columns: the fourth, c = 3, starts at column 6 and has its down
        // button in 6 and its up button in 7. The controls to the right of the seven gains start
        // at column 14.
        const int left = static_cast<int>(c) * 2;
        auto* caption = new QLabel(QString::fromLatin1(column.caption), Gainfr);
        caption->setAlignment(Qt::AlignCenter);
        caption->setToolTip(QString::fromLatin1(column.captionTip ? column.captionTip : column.valueTip));
        grid->addWidget(caption, 0, left, 1, 2);
        auto* value = named(new ClickLabel({}, Gainfr), QString::fromLatin1(column.valueName));
        value->setToolTip(QString::fromLatin1(column.valueTip));
        // A fixed width with room for a long value keeps the columns from shifting as the numbers
        // change.
        value->setFixedWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-12800%")) + 4);
        grid->addWidget(value, 1, left, 1, 2);
        valueLabels[c] = value;
        auto& buttons = m_stepButtons[at(column.gain)];
        for (int size = 0; size < 2; ++size) {
            const auto s = static_cast<std::size_t>(size);
            // The first index is the direction, 0 down and 1 up, and the second the size, 0 small
            // and 1 large. connectEvents reads the array in the same way, so the two must change
            // together.
            buttons[0][s] = smallButton(size == 0 ? QStringLiteral("<") : QStringLiteral("<<"),
                                        indexedName(column.decName, size), Gainfr);
            buttons[1][s] = smallButton(size == 0 ? QStringLiteral(">") : QStringLiteral(">>"),
                                        indexedName(column.incName, size), Gainfr);
            grid->addWidget(buttons[0][s], 2 + size, left);
            grid->addWidget(buttons[1][s], 2 + size, left + 1);
        }
    }
    const int right = static_cast<int>(kColumns.size()) * 2;
    Enablecb = named(new QCheckBox(QStringLiteral("Enab"), Gainfr), QStringLiteral("Enablecb"));
    Enablecb->setToolTip(
        QStringLiteral("When green, the QMT will use these settings instead of the config settings"));
    Enablecb->setAutoFillBackground(true);
    Colours::setBackColour(Enablecb, Colours::kLightGrey);
    LockVcb = named(new QCheckBox(QStringLiteral("Lock"), Gainfr), QStringLiteral("LockVcb"));
    LockVcb->setToolTip(QStringLiteral("Locks V1 and V2 together so they increase/decrease the same"));
    SaveGaincb =
        named(new QPushButton(QStringLiteral("Update Config"), Gainfr), QStringLiteral("SaveGaincb"));
    SaveGaincb->setToolTip(QStringLiteral("Write these settings to the main config window"));
    Colours::setBackColour(SaveGaincb, Colours::kLightGrey);
    Revertcb = named(new QPushButton(QStringLiteral("Revert"), Gainfr), QStringLiteral("Revertcb"));
    Revertcb->setToolTip(QStringLiteral("Reverts the gain settings to the config memory settings"));
    grid->addWidget(Enablecb, 0, right);
    grid->addWidget(LockVcb, 1, right);
    grid->addWidget(SaveGaincb, 2, right);
    grid->addWidget(Revertcb, 3, right);
    Gainfr->adjustSize();
    // On the caption's row, right of it, outside the layout: the frame keeps its size and look.
    NotLivelb = named(new QLabel(QStringLiteral("not live"), Gainfr), QStringLiteral("NotLivelb"));
    NotLivelb->setToolTip(QStringLiteral("A typed value goes to the driver only while Enab is ticked"));
    Colours::setCaptionColour(NotLivelb, Colours::kRed);
    NotLivelb->adjustSize();
    NotLivelb->move(NotLivelb->fontMetrics().horizontalAdvance(QStringLiteral("Gain")) + 24, 0);
    NotLivelb->hide();
}

void GainPanel::buildMemoryFrame(QWidget* window) {
    MemoryFr = named(new QGroupBox(QStringLiteral("Memory"), window), QStringLiteral("MemoryFr"));
    auto* grid = new QGridLayout(MemoryFr);
    grid->setContentsMargins(4, 2, 4, 4);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    for (int k = 0; k < GainMemories::kCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        MemIDlb[i] = named(new QLabel(QString::number(k + 1), MemoryFr), indexedName("MemIDlb", k));
        // The tool-tip of the number tells what the memory holds; showMemories keeps it up to date
        // from here on.
        MemIDlb[i]->setToolTip(MemoryText::empty(k));
        grid->addWidget(MemIDlb[i], k, 0);
        MemStorecb[i] =
            named(new QPushButton(QStringLiteral("Store"), MemoryFr), indexedName("MemStorecb", k));
        MemStorecb[i]->setToolTip(
            QStringLiteral("Stores the current gains settings into a temporary memory"));
        MemReccb[i] = named(new QPushButton(QStringLiteral("Recall"), MemoryFr), indexedName("MemReccb", k));
        MemReccb[i]->setToolTip(QStringLiteral("Recalls the temporary memory gain settings. Goes green when "
                                               "memory matches the current gain settings."));
        for (QPushButton* b : {MemStorecb[i], MemReccb[i]}) {
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Recall")) + 14);
            Colours::setBackColour(b, Colours::kLightGrey);
        }
        grid->addWidget(MemStorecb[i], k, 1);
        grid->addWidget(MemReccb[i], k, 2);
    }
    MemoryFr->adjustSize();
}

void GainPanel::buildMotorButtons(QGroupBox* motorFrame) {
    // A widget can have only one layout, so one that the frame already has is used and the buttons
    // are added to it.
    QLayout* row = motorFrame->layout() ? motorFrame->layout() : new QHBoxLayout(motorFrame);
    for (int k = 0; k < 2; ++k) {
        auto* button =
            named(new QPushButton(QString::number(k + 1), motorFrame), indexedName("MotorSelcb", k));
        // Motors count from 0 in the code and from 1 on the screen.
        button->setToolTip(QStringLiteral("Select motor #%1").arg(k + 1));
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 14);
        Colours::setBackColour(button, Colours::kLightGrey);
        row->addWidget(button);
        MotorSelcb[static_cast<std::size_t>(k)] = button;
    }
}

void GainPanel::connectEvents() {
    for (const GainColumn& column : kColumns) {
        const TunedGain gain = column.gain;
        QObject::connect(valueLabels[at(gain)], &ClickLabel::clicked, Gainfr,
                         [this, gain] { valueClicked(gain); });
        for (int up = 0; up < 2; ++up)
            for (int size = 0; size < 2; ++size)
                QObject::connect(
                    m_stepButtons[at(gain)][static_cast<std::size_t>(up)][static_cast<std::size_t>(size)],
                    &QPushButton::clicked, Gainfr,
                    [this, gain, up, size] { stepClicked(gain, up == 1, size); });
    }
    // The signal is clicked and not toggled: setChecked from code does not emit it, so the panel
    // can set the tick without running the handler again.
    QObject::connect(Enablecb, &QCheckBox::clicked, Gainfr, [this] { Enablecb_Click(); });
    QObject::connect(LockVcb, &QCheckBox::clicked, Gainfr, [this] { LockVcb_Click(); });
    QObject::connect(SaveGaincb, &QPushButton::clicked, Gainfr, [this] { SaveGaincb_Click(); });
    QObject::connect(Revertcb, &QPushButton::clicked, Gainfr, [this] { Revertcb_Click(); });
    for (int k = 0; k < 2; ++k)
        QObject::connect(MotorSelcb[static_cast<std::size_t>(k)], &QPushButton::clicked, Gainfr,
                         [this, k] { MotorSelcb_Click(k); });
    for (int k = 0; k < GainMemories::kCount; ++k) {
        QObject::connect(MemStorecb[static_cast<std::size_t>(k)], &QPushButton::clicked, MemoryFr,
                         [this, k] { MemStorecb_Click(k); });
        QObject::connect(MemReccb[static_cast<std::size_t>(k)], &QPushButton::clicked, MemoryFr,
                         [this, k] { MemReccb_Click(k); });
    }
}

// To be called after a change to m_gains, since neither the labels nor the modified flag follow by
// themselves.
void GainPanel::ShowGains() {
    for (const GainColumn& column : kColumns)
        valueLabels[at(column.gain)]->setText(shown(column.gain, GainSteps::value(m_gains, column.gain)));
    UpdateGainIndicators();
}

// Works out GainsModified afresh by comparing values, so stepping a gain up and back down to the
// configuration's value clears it again. The configuration is read at each call, so a change made
// there counts from the next call on.
void GainPanel::UpdateGainIndicators() {
    const int m = SelectedMotor;
    const WorkingGains config =
        GainSteps::fromConfig(m_config.GetP(m), m_config.GetI(m), m_config.GetIA(m), m_config.GetD(m),
                              m_config.GetV1(m), m_config.GetV2(m), m_config.GetG(m));
    // The configuration holds single precision: a stepped 5.6 is stored as 5.5999999.
    GainsModified = !(config == GainSteps::asStored(m_gains));
    Colours::setBackColour(SaveGaincb, onOff(GainsModified));
    if (!GainsModified)
        NotLivelb->hide(); // the driver uses the configuration's gains, which the working set equals
    for (int k = 0; k < GainMemories::kCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // An empty memory can't match anything, so its Recall button stays grey.
        if (!m_memories.used(k)) {
            Colours::setBackColour(MemReccb[i], Colours::kLightGrey);
            continue;
        }
        // Green on Store means that the memory holds a set; green on Recall means that this set
        // equals the working one.
        Colours::setBackColour(MemStorecb[i], Colours::kGreen);
        Colours::setBackColour(MemReccb[i], onOff(m_memories.matches(k, m_gains)));
    }
    showMemories();
}

// The label belongs to the caller. It is filled at once, so it need not wait for the next change
// of a gain.
void GainPanel::setMemoryLine(QLabel* line) {
    MemoryLinelb = line;
    showMemories();
}

void GainPanel::showMemories() {
    const auto text = [this](int k) {
        // recall gives nothing for an empty memory, which selects the "empty" text. The line of a
        // used memory is built from both the held set and the working one, so it has to be renewed
        // when either changes.
        const std::optional<WorkingGains> held = m_memories.recall(k);
        return held ? MemoryText::line(k, *held, m_gains) : MemoryText::empty(k);
    };
    for (int k = 0; k < GainMemories::kCount; ++k)
        MemIDlb[static_cast<std::size_t>(k)]->setToolTip(text(k));
    // The separate line is optional. It follows the memory last stored or recalled and is blank
    // while that one is empty.
    if (MemoryLinelb)
        MemoryLinelb->setText(m_memories.used(m_lastMemory) ? text(m_lastMemory) : QString());
}

// Keeps the timer and the colour of Enab together, so green means that the gains are being sent.
// Switching off does not bring up "not live"; only a typed change does.
void GainPanel::showLive(bool on) {
    GainMsgTmr.setEnabled(on);
    Colours::setBackColour(Enablecb, onOff(on));
    if (on)
        NotLivelb->hide();
}

void GainPanel::Enablecb_Click() {
    if (!PanelEnabled) {
        // Live use needs a selected motor.
        Enablecb->setChecked(false);
        return;
    }
    showLive(Enablecb->isChecked());
}

void GainPanel::EnsureLiveGains() {
    if (Enablecb->isChecked())
        return;
    // setChecked does not emit clicked, so the handler is called directly; without that call the
    // box would be ticked but the timer would not run.
    Enablecb->setChecked(true);
    Enablecb_Click();
}

// Both values of the flag switch live use off. It comes on only through Enablecb_Click, by the
// user's tick or by a step.
void GainPanel::SetEnable(bool) {
    Enablecb->setChecked(false);
    showLive(false);
}

void GainPanel::GainMsgTmr_Timer() {
    const WorkingGains& g = m_gains;
    // Sends the full set at every tick, so a step needs no message of its own and a lost message
    // is made good by the next one. G goes before V1 and V2, as SendPID expects.
    m_config.SendPID(static_cast<float>(g.P), static_cast<float>(g.I), static_cast<float>(g.IA),
                     static_cast<float>(g.D), g.G, static_cast<float>(g.V1), static_cast<float>(g.V2),
                     SelectedMotor);
}

void GainPanel::stepClicked(TunedGain gain, bool up, int size) {
    if (!PanelEnabled)
        return;
    // A step switches live use on, while a typed value does not. The check of PanelEnabled has to
    // come first, because Enablecb_Click would clear the tick again on a disabled panel.
    EnsureLiveGains();
    // The lock and its offset are passed along so that a step of V1 or V2 can move the other
    // voltage with it.
    GainSteps::step(m_gains, gain, up, size, LockVcb->isChecked(), VLockOffset);
    ShowGains();
}

void GainPanel::valueClicked(TunedGain gain) {
    const GainSteps::Entry& entry = GainSteps::entry(gain);
    if (entry.onlyWhilePanelEnabled && !PanelEnabled)
        return;
    const QString proposed = GainSteps::proposedText(GainSteps::value(m_gains, gain));
    const QString answer =
        m_platform.inputBox(entry.prompt, QStringLiteral("Gain Tuning Data Entry"), proposed);
    const WorkingGains before = m_gains;
    // A voltage that was accepted sets a new distance for the lock. With V1 at 2.0 and V2 typed as
    // 6.0 the offset becomes 4.0, so the next locked step starts from the typed values and not
    // from the old distance.
    if (GainSteps::enter(m_gains, gain, answer, proposed) && (gain == TunedGain::V1 || gain == TunedGain::V2))
        VLockOffset = static_cast<float>(m_gains.V2 - m_gains.V1);
    // Compares the whole set, so an entry that changes nothing raises no notice. This must stand
    // before ShowGains, which hides the notice again when the typed value brings the set back to
    // the configuration's.
    if (!(m_gains == before) && !Enablecb->isChecked())
        NotLivelb->show();
    ShowGains();
}

void GainPanel::LockVcb_Click() {
    // The distance is measured on each click of the box: V1 2.0 and V2 5.0 give 3.0, which locked
    // steps then work with.
    VLockOffset = static_cast<float>(m_gains.V2 - m_gains.V1);
}

void GainPanel::LoadGainsFromConfig() {
    const int m = SelectedMotor;
    m_gains = GainSteps::fromConfig(m_config.GetP(m), m_config.GetI(m), m_config.GetIA(m), m_config.GetD(m),
                                    m_config.GetV1(m), m_config.GetV2(m), m_config.GetG(m));
    // The offset belongs to the set it was measured on, so it is taken again from the loaded
    // voltages.
    VLockOffset = static_cast<float>(m_gains.V2 - m_gains.V1);
    ShowGains();
}

// Writes to the motor selected now, so it has to run before SelectedMotor changes. The casts to
// float are the same narrowing that UpdateGainIndicators allows for when it compares.
void GainPanel::WriteGainsToConfig() {
    const int m = SelectedMotor;
    m_config.PutP(static_cast<float>(m_gains.P), m);
    m_config.PutI(static_cast<float>(m_gains.I), m);
    m_config.PutIA(static_cast<float>(m_gains.IA), m);
    m_config.PutD(static_cast<float>(m_gains.D), m);
    m_config.PutV1(static_cast<float>(m_gains.V1), m);
    m_config.PutV2(static_cast<float>(m_gains.V2), m);
    m_config.PutG(m_gains.G, m);
}

void GainPanel::SaveGaincb_Click() {
    // Before a motor is chosen the working copy holds nothing the user set (P, I and D 0 as the window
    // starts): written, it would take the first motor's gains away.
    if (!PanelEnabled && !GainsModified)
        return;
    WriteGainsToConfig();
    // The modified state is worked out from the configuration again and not just cleared, so the
    // button goes grey only if the two sets agree.
    UpdateGainIndicators();
}

// Drops the unsaved changes without a question. The four memories are not touched, and live use,
// if on, goes on with the reloaded gains.
void GainPanel::Revertcb_Click() {
    LoadGainsFromConfig();
}

void GainPanel::MotorSelcb_Click(int k) {
    // The question and the saving come first, while SelectedMotor and m_gains still belong to the
    // old motor. On No the switch goes ahead all the same and the loading below replaces the
    // changes.
    if (GainsModified && GoForUpdate())
        SaveGaincb_Click();
    // With no configuration loaded there are no gains to show, so the motor stays as it was and
    // the panel is not enabled.
    if (!m_config.GetGainsHaveBeenLoaded())
        return;
    SelectedMotor = k;
    Colours::setBackColour(MotorSelcb[0], onOff(k == 0));
    Colours::setBackColour(MotorSelcb[1], onOff(k == 1));
    LoadGainsFromConfig();
    // From the first successful choice on, steps, live use and storing are allowed; forgetGains
    // takes this back.
    PanelEnabled = true;
}

// True means go ahead with the update, also when there is nothing to save. A Yes clears the flag
// but writes nothing: the caller has to do the writing, as MotorSelcb_Click does.
bool GainPanel::GoForUpdate() {
    if (!GainsModified)
        return true;
    const MsgResult answer = m_platform.messageBox(
        QStringLiteral("The Gain settings have been modified without saving to the main config window. "
                       "Update them now ?"),
        QStringLiteral("Gain Modified"), MsgIcon::Question, MsgButtons::YesNo);
    if (answer != MsgResult::Yes)
        return false;
    GainsModified = false;
    return true;
}

void GainPanel::PutCommsJustWentBad() {
    // Two stages can hold unsaved work: the working copy not yet in the configuration, and the
    // configuration not yet written to the module. Either one is enough for the warning, and
    // neither flag is cleared by it.
    if (m_config.GetDataModified() || GainsModified)
        m_platform.messageBox(
            QStringLiteral("Warning : Modified gain settings were being used which have not been written to "
                           "the module."),
            QStringLiteral("QMT Disconnected"), MsgIcon::Critical, MsgButtons::Ok);
}

void GainPanel::MemStorecb_Click(int k) {
    // Set before the outcome is known. If the memory is still empty afterwards, showMemories
    // leaves the line blank.
    m_lastMemory = k;
    // Shift turns Store into undo. After storing set A and then set B in one memory, a click with
    // Shift brings A back. Undo also works before a motor is chosen, while storing does not.
    if (m_platform.shiftHeld())
        m_memories.restoreUndo(k);
    else if (PanelEnabled)
        m_memories.StoreMemoryValues(k, m_gains);
    ShowGains();
}

void GainPanel::MemReccb_Click(int k) {
    // An empty memory leaves the gains, the labels and the remembered memory as they are.
    if (const auto recalled = m_memories.recall(k)) {
        m_lastMemory = k;
        m_gains = *recalled;
        ShowGains();
    }
}

void GainPanel::forgetGains() {
    // Live use stops before the gains are reset, so that no tick sends the cleared set to the
    // driver.
    SetEnable(false);
    SelectedMotor = 0;
    m_gains = WorkingGains{};
    m_memories = GainMemories{};
    PanelEnabled = false;
    GainsModified = false;
    VLockOffset = 0.0f;
    m_lastMemory = 0;
    LockVcb->setChecked(false);
    NotLivelb->hide();
    // The labels are blanked directly. ShowGains would print the reset values as if they were real
    // gains and compare them with the configuration.
    for (ClickLabel* value : valueLabels)
        value->setText(QString());
    for (QPushButton* button : MotorSelcb)
        Colours::setBackColour(button, Colours::kLightGrey);
    Colours::setBackColour(SaveGaincb, Colours::kLightGrey);
    for (std::size_t i = 0; i < MemStorecb.size(); ++i) {
        Colours::setBackColour(MemStorecb[i], Colours::kLightGrey);
        Colours::setBackColour(MemReccb[i], Colours::kLightGrey);
    }
    // The memories are empty by now, so this puts the "empty" tool-tips back and clears the
    // separate line.
    showMemories();
}

// Stores a set given by the caller, without the checks of the Store button. It paints nothing, so
// the colours and texts follow at the next ShowGains.
void GainPanel::StoreMemoryValues(int k, const WorkingGains& gains) {
    m_memories.StoreMemoryValues(k, gains);
    m_lastMemory = k;
}

// Tells which gains the driver is working with. If the configuration has P at 100 and the working
// copy 120, the result has 120 while Enab is ticked and 100 otherwise. With no configuration
// loaded the working copy is all there is to return.
WorkingGains GainPanel::gainsInUse() const {
    const int m = SelectedMotor;
    if (Enablecb->isChecked() || !m_config.GetGainsHaveBeenLoaded())
        return m_gains;
    return GainSteps::fromConfig(m_config.GetP(m), m_config.GetI(m), m_config.GetIA(m), m_config.GetD(m),
                                 m_config.GetV1(m), m_config.GetV2(m), m_config.GetG(m));
}
