/*
 * Builds the configuration part of the main window and moves values between its widgets, the
 * configuration record and the memory image. Clicks on value labels edit the record,
 * UnpackMemoryImage() fills record and Reverse boxes from the image, and PackMemoryImage() does
 * the opposite before the image is used. Backup files go through the image in both directions.
 * MainState is shared with the rest of the window, so reading and writing the driver, the modified
 * flag and full refreshes are requested from the Host. The widgets must be built before their
 * signals are connected.
 */
#include "config/ConfigPanel.h"

#include "config/BackupFile.h"
#include "config/BackupLoad.h"
#include "config/ConfigEntry.h"
#include "config/MainState.h"
#include "config/ParameterEntry.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Failure.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Handler = void (ConfigPanel::*)(int motor);
// Ties each value label to its click handler by name. The names must equal the labels of
// configEntries(), and each entry there needs a row here, because connectEvents() calls the
// handler it finds without a test.
const std::pair<const char*, Handler> kHandlers[] = {
    {"PTermtb", &ConfigPanel::PTermtb_Click},
    {"IAngletb", &ConfigPanel::IAngletb_Click},
    {"IRatetb", &ConfigPanel::IRatetb_Click},
    {"DTermtb", &ConfigPanel::DTermtb_Click},
    {"Powertb", &ConfigPanel::Powertb_Click},
    {"PowerHitb", &ConfigPanel::PowerHitb_Click},
    {"PowerErrortb", &ConfigPanel::PowerErrortb_Click},
    {"Freqtb", &ConfigPanel::Freqtb_Click},
    {"Gaintb", &ConfigPanel::Gaintb_Click},
    {"RecoveryAngletb", &ConfigPanel::RecoveryAngletb_Click},
    {"Polestb", &ConfigPanel::Polestb_Click},
    {"Ratiotb", &ConfigPanel::Ratiotb_Click},
    {"Axistb", &ConfigPanel::Axistb_Click},
    {"FPTrimtb", &ConfigPanel::FPTrimtb_Click},
};

// The gains fill the first five cells of "Gain Settings", three to a row; the sixth is left for the
// external gain that the current-values display writes.
constexpr int kGainSettingsGuestSlot = 5;
// A slot becomes a row by division and a column by remainder: slot 4 is row 1, column 1, and the
// guest slot 5 is row 1, column 2.
constexpr int kValuesPerRow = 3;

QGroupBox* frame(const QString& caption, const QString& name, QWidget* parent) {
    return named(new QGroupBox(caption, parent), name);
}

// The cast is unchecked, so the frame must have a QGridLayout as its own layout. That holds for
// the gains, volts and test frames but not for a motor frame, whose layout is a vertical box.
QGridLayout* gridOf(QWidget* frame) {
    return static_cast<QGridLayout*>(frame->layout());
}

// The label shows a dash until the first refresh gives it a value.
ClickLabel* valueLabel(const QString& name, const QString& toolTip, QWidget* parent) {
    auto* label = named(new ClickLabel(QStringLiteral("-"), parent), name);
    QFont font = label->font();
    font.setFamily(QStringLiteral("Verdana"));
    label->setFont(font);
    label->setToolTip(toolTip);
    return label;
}

} // namespace

ConfigPanel::ConfigPanel(MainState& state, Platform& platform, Host& host, QWidget* parent)
    : m_state(state), m_platform(platform), m_host(host) {
    buildConfigFrame(parent);
    buildMotorFrames(parent);
    DebugIDFr = frame(QStringLiteral("DbgID"), QStringLiteral("DebugIDFr"), parent);
    DebIDtb = valueLabel(QStringLiteral("DebIDtb"), QString(), DebugIDFr);
    (new QVBoxLayout(DebugIDFr))->addWidget(DebIDtb);
    // Comes last, because it uses the labels, boxes and buttons created above.
    connectEvents();
}

void ConfigPanel::buildConfigFrame(QWidget* parent) {
    ConfigFr = frame(QStringLiteral("Configuration"), QStringLiteral("ConfigFr"), parent);
    auto* grid = new QGridLayout(ConfigFr);
    ReadConfigcb = named(new QPushButton(QStringLiteral("Read"), ConfigFr), QStringLiteral("ReadConfigcb"));
    ReadConfigcb->setToolTip(
        QStringLiteral("Read the config from the QMT module (overwrites current settings)"));
    WriteConfigcb =
        named(new QPushButton(QStringLiteral("Write"), ConfigFr), QStringLiteral("WriteConfigcb"));
    WriteConfigcb->setToolTip(QStringLiteral("Writes the current settings to the QMT module"));
    Colours::setBackColour(WriteConfigcb, Colours::kLightGrey);
    SaveConfigcb = named(new QPushButton(QStringLiteral("Save"), ConfigFr), QStringLiteral("SaveConfigcb"));
    LoadConfigcb = named(new QPushButton(QStringLiteral("Load"), ConfigFr), QStringLiteral("LoadConfigcb"));
    MemReqtb = named(new QLabel(QString(), ConfigFr), QStringLiteral("MemReqtb"));
    // Keeps room for the status text, which is empty at first and changes as the program runs.
    MemReqtb->setMinimumWidth(110);
    // One row of buttons over the status, so that the frame stays low.
    int column = 0;
    for (QPushButton* button : {ReadConfigcb, WriteConfigcb, SaveConfigcb, LoadConfigcb}) {
        // All four buttons get the width of the same word plus 16 pixels, measured in the button's
        // font, so they stay equal when the font differs.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("Write")) + 16);
        grid->addWidget(button, 0, column++);
    }
    // The status spans the four button columns.
    grid->addWidget(MemReqtb, 1, 0, 1, 4);
}

// Creates the frames of both motors from the one entry table, so a new value label needs a table
// row and a handler but no layout code here.
void ConfigPanel::buildMotorFrames(QWidget* parent) {
    const auto entries = configEntries();
    // Indexed by entry and then by motor. RefreshConfigDisplay() and connectEvents() rely on this
    // order matching configEntries().
    m_valueLabels.resize(entries.size());
    for (int m = 0; m < 2; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        QGroupBox* motor = MotorConfigfr[mi] = frame(QStringLiteral("Motor %1 Configuration").arg(m + 1),
                                                     indexedName("MotorConfigfr", m), parent);
        GainSettingsfr[mi] = frame(QStringLiteral("Gain Settings"), indexedName("GainSettingsfr", m), motor);
        new QGridLayout(GainSettingsfr[mi]);
        MotorVoltsfr[mi] = frame(QStringLiteral("Motor Volts"), indexedName("MotorVoltsfr", m), motor);
        new QGridLayout(MotorVoltsfr[mi]);
        MotorTestfr[mi] = frame(QStringLiteral("Test"), indexedName("MotorTestfr", m), motor);
        new QGridLayout(MotorTestfr[mi]);
        auto* motorGrid = new QGridLayout;
        // The vertical box belongs to the motor frame itself, and the grid for the frame's own
        // values is nested in it above the three inner frames.
        auto* column = new QVBoxLayout(motor);
        column->addLayout(motorGrid);
        column->addWidget(GainSettingsfr[mi]);
        column->addWidget(MotorVoltsfr[mi]);
        column->addWidget(MotorTestfr[mi]);

        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ConfigEntry& e = entries[i];
            // The group decides which frame is the parent; values of the Motor group sit directly
            // in the motor frame.
            QWidget* owner = e.group == ConfigGroup::GainSettings ? GainSettingsfr[mi]
                             : e.group == ConfigGroup::MotorVolts ? MotorVoltsfr[mi]
                                                                  : motor;
            ClickLabel* label = valueLabel(indexedName(e.label, m), QString::fromLatin1(e.toolTip), owner);
            // The motor frame's own layout is the vertical box, so its grid has to be taken from
            // the local variable instead of gridOf().
            QGridLayout* grid = e.group == ConfigGroup::Motor ? motorGrid : gridOf(owner);
            grid->addWidget(captionedValue(QString::fromLatin1(e.caption), label, owner),
                            e.slot / kValuesPerRow, e.slot % kValuesPerRow);
            m_valueLabels[i][mi] = label;
        }
        Reversecb[mi] =
            named(new QCheckBox(QStringLiteral("Reverse"), MotorTestfr[mi]), indexedName("Reversecb", m));
        Reversecb[mi]->setToolTip(QStringLiteral("Reverses the drive for the motor"));
        gridOf(MotorTestfr[mi])->addWidget(Reversecb[mi], 0, 0);
    }
}

// Takes a widget made elsewhere into the free cell after the gains. Setting the parent makes the
// frame its owner, which then deletes it.
void ConfigPanel::placeInGainSettings(int motor, QWidget* value) {
    QGroupBox* gains = GainSettingsfr[static_cast<std::size_t>(motor)];
    value->setParent(gains);
    gridOf(gains)->addWidget(value, kGainSettingsGuestSlot / kValuesPerRow,
                             kGainSettingsGuestSlot % kValuesPerRow);
}

// Moves the given buttons into the motor's test frame in the order of the vector; the frame
// becomes their owner.
void ConfigPanel::placeInMotorTest(int motor, const std::vector<QWidget*>& buttons) {
    QGroupBox* test = MotorTestfr[static_cast<std::size_t>(motor)];
    // Beside the Reverse box, on one line.
    int column = 1;
    for (QWidget* button : buttons) {
        button->setParent(test);
        gridOf(test)->addWidget(button, 0, column++);
    }
}

void ConfigPanel::connectEvents() {
    const auto entries = configEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Handler handler = nullptr;
        // Compares the text and not the pointers, since equal literals in two source files need
        // not share an address.
        for (const auto& [label, h] : kHandlers)
            if (qstrcmp(label, entries[i].label) == 0)
                handler = h;
        for (int m = 0; m < 2; ++m) {
            ClickLabel* label = m_valueLabels[i][static_cast<std::size_t>(m)];
            // The label is the context object, so the connection ends with it. The lambda also
            // holds this panel, which must therefore live as long as the labels can be clicked.
            QObject::connect(label, &ClickLabel::clicked, label, [this, handler, m] { (this->*handler)(m); });
        }
    }
    for (int m = 0; m < 2; ++m) {
        QCheckBox* reverse = Reversecb[static_cast<std::size_t>(m)];
        // The clicked signal comes from the user only. With toggled, the setChecked() calls in
        // UnpackMemoryImage() would mark the data as modified.
        QObject::connect(reverse, &QCheckBox::clicked, reverse, [this, m] { Reversecb_Click(m); });
    }
    QObject::connect(DebIDtb, &ClickLabel::clicked, DebIDtb, [this] { DebIDtb_Click(); });
    // Read and Write need the driver, so they go to the host, while Load and Save are handled by
    // the panel.
    QObject::connect(ReadConfigcb, &QPushButton::clicked, ReadConfigcb,
                     [this] { m_host.ReadConfigcb_Click(); });
    QObject::connect(WriteConfigcb, &QPushButton::clicked, WriteConfigcb,
                     [this] { m_host.WriteConfigcb_Click(); });
    QObject::connect(LoadConfigcb, &QPushButton::clicked, LoadConfigcb, [this] { LoadConfigWithDialog(); });
    QObject::connect(SaveConfigcb, &QPushButton::clicked, SaveConfigcb, [this] { SaveConfigWithDialog(); });
}

// Sets the record, the image and the Reverse boxes together, so that the three agree before
// anything is read. The labels are not redrawn here.
void ConfigPanel::setStartupValues() {
    m_state.record = ConfigRecord::startup();
    m_state.image = startupImage();
    for (QCheckBox* reverse : Reversecb)
        reverse->setChecked(false);
    // The filter and extension are starting values: prepareDialog() replaces both for the link in
    // use before each dialog. The other settings here stay.
    m_backupDialog.filter = QStringLiteral("Brushless Driver Files (*.qmt)|*.qmt|All Files (*.*)|*.*");
    m_backupDialog.filterIndex = 1;
    m_backupDialog.defaultExtension = QStringLiteral("qmt");
    m_backupDialog.pathMustExist = true;
    m_backupDialog.overwritePrompt = true;
}

// To be called after the image has changed. It replaces the whole record, so edits not yet packed
// are lost.
void ConfigPanel::UnpackMemoryImage() {
    const UnpackedImage unpacked = unpackMemoryImage(m_state.image);
    m_state.record = unpacked.record;
    // The reverse flags are not part of the record; between unpacking and packing, the check boxes
    // are where they are kept.
    for (std::size_t m = 0; m < 2; ++m)
        Reversecb[m]->setChecked(unpacked.reverse[m]);
    m_host.RefreshConfigDisplay();
    // Marks the values as unmodified, which suits an image just read from the driver. A caller for
    // whom this is not so must set the flag again afterwards.
    m_host.SetDataModified(false);
}

// Edits reach the record and the check boxes only, so the image is out of date until this runs. It
// must come before the image is saved.
void ConfigPanel::PackMemoryImage() {
    packMemoryImage(m_state.record, {Reversecb[0]->isChecked(), Reversecb[1]->isChecked()}, m_state.image);
}

void ConfigPanel::putGain(GainField which, float value, int motor) {
    m_state.record.setGain(which, motor, value);
    if (which == &GainSet::P)
        m_host.SetDataModified(true);
    m_host.RefreshConfigDisplay();
}

// Redraws each label from the record, which also restores the old text after a refused entry. The
// Reverse boxes are not touched.
void ConfigPanel::RefreshConfigDisplay() {
    const auto entries = configEntries();
    for (std::size_t m = 0; m < 2; ++m)
        for (std::size_t i = 0; i < entries.size(); ++i)
            m_valueLabels[i][m]->setText(displayText(entries[i], m_state.record.motor[m]));
    ShowDebugID();
}

void ConfigPanel::ShowDebugID() {
    // Every telemetry message shows it; the text is made only when the identifier has changed.
    if (m_debugIdShown == m_state.record.DebugID)
        return;
    m_debugIdShown = m_state.record.DebugID;
    DebIDtb->setText(QString::number(m_state.record.DebugID));
}

// Clearing the flag resets only the button's colour. The status text stays, so a message shown
// there is not wiped.
void ConfigPanel::ShowDataModified(bool modified) {
    Colours::setBackColour(WriteConfigcb, modified ? Colours::kGreen : Colours::kLightGrey);
    if (modified)
        MemReqtb->setText(QStringLiteral("Write to Apply"));
}

void ConfigPanel::ShowStatus(const QString& text) {
    MemReqtb->setText(text);
}

void ConfigPanel::ShowSecondMotor(bool shown) {
    MotorConfigfr[1]->setVisible(shown);
}

void ConfigPanel::ShowDebugIDFrame(bool shown) {
    DebugIDFr->setVisible(shown);
}

// The common path of the value labels: propose the present value, ask, store if in range, redraw.
// The name must be one that configEntry() knows, as its result is used without a null test.
void ConfigPanel::enterValue(const char* label, int motor) {
    const ConfigEntry& entry = *configEntry(label);
    MotorConfig& config = m_state.record.motor[static_cast<std::size_t>(motor)];
    // The box works in entered units, which differ from the stored ones by entryScale: with a
    // scale of 0.01, a stored 0.5 is proposed as 50, and an entered 50 is stored as 0.5.
    const float result =
        EnterParameter(m_platform, proposedValue(entry, config), QString::fromLatin1(entry.prompt));
    // A value outside the range leaves both the field and the modified flag alone.
    if (storeEntered(entry, config, result))
        m_host.SetDataModified(true);
    m_host.RefreshConfigDisplay();
}

// This handler and those after it only name their label; range, scale and prompt come from its
// table entry.
void ConfigPanel::PTermtb_Click(int motor) {
    enterValue("PTermtb", motor);
}
void ConfigPanel::IAngletb_Click(int motor) {
    enterValue("IAngletb", motor);
}
void ConfigPanel::IRatetb_Click(int motor) {
    enterValue("IRatetb", motor);
}
void ConfigPanel::DTermtb_Click(int motor) {
    enterValue("DTermtb", motor);
}
void ConfigPanel::Powertb_Click(int motor) {
    enterValue("Powertb", motor);
}
void ConfigPanel::PowerHitb_Click(int motor) {
    enterValue("PowerHitb", motor);
}
void ConfigPanel::PowerErrortb_Click(int motor) {
    enterValue("PowerErrortb", motor);
}
void ConfigPanel::Freqtb_Click(int motor) {
    enterValue("Freqtb", motor);
}
void ConfigPanel::Gaintb_Click(int motor) {
    enterValue("Gaintb", motor);
}
void ConfigPanel::RecoveryAngletb_Click(int motor) {
    enterValue("RecoveryAngletb", motor);
}
void ConfigPanel::Polestb_Click(int motor) {
    enterValue("Polestb", motor);
}
void ConfigPanel::Ratiotb_Click(int motor) {
    enterValue("Ratiotb", motor);
}
void ConfigPanel::FPTrimtb_Click(int motor) {
    enterValue("FPTrimtb", motor);
}

void ConfigPanel::Axistb_Click(int motor) {
    // Asked only through the Navrix, where the driver is reached by its axis. A direct link still
    // reaches it after the change.
    if (m_state.ViaNavrix) {
        const MsgResult answer = m_platform.messageBox(
            QStringLiteral(
                "If the axis is changed and written to the module, the QMT will stop responding as it's "
                "current axis. If it is set to the same value as another QMT axis, you will have to "
                "connect directly to the QMT to be able to change it again. Proceed anyway ?."),
            QStringLiteral("Changing QMT Axis"), MsgIcon::Exclamation, MsgButtons::YesNo);
        if (answer != MsgResult::Yes)
            return;
    }
    enterValue("Axistb", motor);
}

// Does not use enterValue(), because the identifier belongs to the module and has no motor or
// table entry.
void ConfigPanel::DebIDtb_Click() {
    const float result =
        EnterParameter(m_platform, m_state.record.DebugID, QString::fromLatin1(DebugIdEntry::kPrompt));
    // Rounding takes halves to the even number, so 2.5 is stored as 2 and 3.5 as 4; outside 0 to
    // 255 nothing is stored.
    if (DebugIdEntry::store(m_state.record.DebugID, result))
        m_host.SetDataModified(true);
    m_host.RefreshConfigDisplay();
}

// Only raises the flag. The new state stays in the check box until PackMemoryImage() reads it.
void ConfigPanel::Reversecb_Click(int) {
    m_host.SetDataModified(true);
}

void ConfigPanel::LoadConfigWithDialog() {
    // Asks only when there are unwritten changes to lose; any answer but Yes leaves everything as
    // it is.
    if (m_state.DataModified) {
        const MsgResult answer = m_platform.messageBox(
            QStringLiteral("This will overwrite the current configuration. Are you sure ?"),
            QStringLiteral("Confirm File Load"), MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgResult::Yes)
            return;
    }
    // Prepared at each opening, since the filters depend on the link in use at that moment.
    BackupLoad::prepareDialog(m_backupDialog, m_state.ViaNavrix, BackupLoad::Direction::Load);
    if (const std::optional<QString> chosen = m_platform.openFileDialog(m_backupDialog)) {
        BackupFileName = *chosen;
        // The next dialog, for loading or saving, starts from this name.
        m_backupDialog.proposedName = *chosen;
        if (!BackupFileName.isEmpty())
            ReadBackupFile();
    }
    m_host.RefreshConfigDisplay();
}

// Loads the file named by BackupFileName into the image and from there into the record and the
// widgets. The two callbacks put the loader's questions to the user.
void ConfigPanel::ReadBackupFile() {
    SetShortFileName();
    // The question offers the first motor for Yes, so the answer No is what makes the callback
    // return true for the second.
    const auto askForSecondMotor = [this](const BackupFile::ReadResult& read) {
        return m_platform.messageBox(BackupLoad::motorChoiceQuestion(read), QStringLiteral("Config Read"),
                                     MsgIcon::None, MsgButtons::YesNo) == MsgResult::No;
    };
    const int selected = m_state.SelectedAxis;
    const auto askToKeepAxis = [this, selected](int fileAxis) {
        return m_platform.messageBox(BackupLoad::keepAxisQuestion(fileAxis, selected),
                                     QStringLiteral("File Load"), MsgIcon::Question,
                                     MsgButtons::YesNo) == MsgResult::Yes;
    };
    const BackupLoad::Failure failed =
        BackupLoad::load(BackupFileName, m_state.ViaNavrix, askForSecondMotor, m_state.image,
                         BackupLoad::AxisCheck{selected, askToKeepAxis});
    // Leaves before the unpacking, and the loader has not changed the image, so the present
    // configuration and its display survive a bad file.
    if (!failed.ok()) {
        reportFailure(m_platform, QStringLiteral("File Read"), failed.prefix, failed.text);
        return;
    }
    UnpackMemoryImage();
    ShowStatus(ShortFileName);
    // Must follow UnpackMemoryImage(), which clears the flag: the loaded values are in the window
    // but not yet in the driver.
    m_host.SetDataModified(true);
    m_state.GainsHaveBeenLoaded = true;
}

void ConfigPanel::SaveConfigWithDialog() {
    // Packs first, so that the file contains the latest edits and Reverse boxes. This happens even
    // if the dialog is then cancelled.
    PackMemoryImage();
    BackupLoad::prepareDialog(m_backupDialog, m_state.ViaNavrix, BackupLoad::Direction::Save);
    const std::optional<QString> chosen = m_platform.saveFileDialog(m_backupDialog);
    if (!chosen)
        return;
    BackupFileName = *chosen;
    m_backupDialog.proposedName = *chosen;
    if (!BackupFileName.isEmpty())
        WriteBackupFile();
}

void ConfigPanel::WriteBackupFile() {
    SetShortFileName();
    // Saving does not clear the modified flag, which concerns what has still to be written to the
    // driver.
    const Status saved =
        BackupFile::save(BackupFileName, m_state.image, BackupFile::linesFor(m_state.ViaNavrix));
    if (!saved.ok()) {
        reportFailure(m_platform, QStringLiteral("File Write"), QStringLiteral("Error writing backup file: "),
                      saved.error);
        return;
    }
    ShowStatus(ShortFileName);
}

// Loads a file named by the caller, without a file dialog and without the question about
// overwriting changes. The questions about motor and axis can still appear.
void ConfigPanel::StartLoadOnInit(const QString& fileName) {
    BackupFileName = fileName;
    SetShortFileName();
    ReadBackupFile();
}

void ConfigPanel::SetShortFileName() {
    ShortFileName = BackupFile::shortFileName(BackupFileName);
}
