#include "config/ConfigPanel.h"

#include "app/MainEntry.h"
#include "config/BackupFile.h"
#include "config/ConfigEntry.h"
#include "platform/Controls.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QSaveFile>

namespace {

const QString kTwoAxisFilter = QStringLiteral("Two-Axis Brushless Driver Files (*.qmt)|*.qmt");
const QString kSingleAxisFilter = QStringLiteral("Single-Axis Brushless Driver Files (*.qms)|*.qms");
const QString kAllFilesFilter = QStringLiteral("All Files (*.*)|*.*");

using Handler = void (ConfigPanel::*)(int motor);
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

ClickLabel* valueLabel(const QString& name, const QString& toolTip, QWidget* parent) {
    auto* label = named(new ClickLabel(QStringLiteral("-"), parent), name);
    QFont font = label->font();
    font.setFamily(QStringLiteral("Verdana"));
    label->setFont(font);
    label->setToolTip(toolTip);
    return label;
}

} // namespace

ConfigPanel::ConfigPanel(MainEntry& main) : m_main(main) {
    buildControls();
    connectEvents();
}

void ConfigPanel::buildControls() {
    const auto entries = configEntries();
    m_valueLabels.resize(entries.size());
    for (int m = 0; m < 2; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ConfigEntry& e = entries[i];
            QWidget* owner = e.group == ConfigGroup::GainSettings ? m_main.GainSettingsfr[mi]
                             : e.group == ConfigGroup::MotorVolts ? m_main.MotorVoltsfr[mi]
                                                                  : m_main.MotorConfigfr[mi];
            ClickLabel* label = valueLabel(indexedName(e.label, m), QString::fromLatin1(e.toolTip), owner);
            QGroupBox* box = captionedValue(QString::fromLatin1(e.caption), label, owner);
            // Three value frames to a row; "Motor Volts" is one row of three.
            QGridLayout* grid = e.group == ConfigGroup::Motor ? m_main.motorConfigGrid[mi]
                                                              : static_cast<QGridLayout*>(owner->layout());
            grid->addWidget(box, e.slot / 3, e.slot % 3);
            m_valueLabels[i][mi] = label;
        }
        Reversecb[mi] = named(new QCheckBox(QStringLiteral("Reverse"), m_main.MotorTestfr[mi]),
                              indexedName("Reversecb", m));
        Reversecb[mi]->setToolTip(QStringLiteral("Reverses the drive for the motor"));
        static_cast<QGridLayout*>(m_main.MotorTestfr[mi]->layout())->addWidget(Reversecb[mi], 0, 0);
    }
    DebIDtb = valueLabel(QStringLiteral("DebIDtb"), QString(), m_main.DebugIDFr);
    m_main.DebugIDFr->layout()->addWidget(DebIDtb);
}

void ConfigPanel::connectEvents() {
    const auto entries = configEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Handler handler = nullptr;
        for (const auto& [label, h] : kHandlers)
            if (qstrcmp(label, entries[i].label) == 0)
                handler = h;
        for (int m = 0; m < 2; ++m)
            QObject::connect(m_valueLabels[i][static_cast<std::size_t>(m)], &ClickLabel::clicked, &m_main,
                             [this, handler, m] { (this->*handler)(m); });
    }
    for (int m = 0; m < 2; ++m)
        QObject::connect(Reversecb[static_cast<std::size_t>(m)], &QCheckBox::clicked, &m_main,
                         [this, m] { Reversecb_Click(m); });
    QObject::connect(DebIDtb, &ClickLabel::clicked, &m_main, [this] { DebIDtb_Click(); });
    QObject::connect(m_main.LoadConfigcb, &QPushButton::clicked, &m_main, [this] { LoadConfigWithDialog(); });
    QObject::connect(m_main.SaveConfigcb, &QPushButton::clicked, &m_main, [this] { SaveConfigWithDialog(); });
    QObject::connect(m_main.mnuLoad, &QAction::triggered, &m_main, [this] { LoadConfigWithDialog(); });
    QObject::connect(m_main.mnuSave, &QAction::triggered, &m_main, [this] { SaveConfigWithDialog(); });
}

void ConfigPanel::setStartupValues() {
    m_main.state().record = ConfigRecord::startup();
    m_main.state().image = startupImage();
}

void ConfigPanel::prepareBackupDialog() {
    m_backupDialog.filter = QStringLiteral("Brushless Driver Files (*.qmt)|*.qmt|") + kAllFilesFilter;
    m_backupDialog.filterIndex = 1;
    m_backupDialog.defaultExtension = QStringLiteral("qmt");
    m_backupDialog.pathMustExist = true;
    m_backupDialog.overwritePrompt = true;
}

ReverseFlags ConfigPanel::reverseFlags() const {
    return {Reversecb[0]->isChecked(), Reversecb[1]->isChecked()};
}

void ConfigPanel::UnpackMemoryImage() {
    const UnpackedImage unpacked = unpackMemoryImage(m_main.state().image);
    m_main.state().record = unpacked.record;
    for (std::size_t m = 0; m < 2; ++m)
        Reversecb[m]->setChecked(unpacked.reverse[m]);
    m_main.RefreshConfigDisplay();
    m_main.SetDataModified(false);
}

void ConfigPanel::PackMemoryImage() {
    packMemoryImage(m_main.state().record, reverseFlags(), m_main.state().image);
}

void ConfigPanel::putGain(GainField which, float value, int motor) {
    m_main.state().record.setGain(which, motor, value);
    if (which == &GainSet::P)
        m_main.SetDataModified(true);
    m_main.RefreshConfigDisplay();
}

void ConfigPanel::RefreshConfigDisplay() {
    const auto entries = configEntries();
    for (std::size_t m = 0; m < 2; ++m)
        for (std::size_t i = 0; i < entries.size(); ++i)
            m_valueLabels[i][m]->setText(displayText(entries[i], m_main.state().record.motor[m]));
    ShowDebugID();
}

void ConfigPanel::ShowDebugID() {
    DebIDtb->setText(QString::number(m_main.state().record.DebugID));
}

void ConfigPanel::enterValue(const char* label, int motor) {
    const ConfigEntry& entry = *configEntry(label);
    MotorConfig& config = m_main.state().record.motor[static_cast<std::size_t>(motor)];
    const float result =
        m_main.EnterParameter(proposedValue(entry, config), QString::fromLatin1(entry.prompt));
    if (storeEntered(entry, config, result))
        m_main.SetDataModified(true);
    m_main.RefreshConfigDisplay();
}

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
    if (m_main.state().ViaNavrix) {
        const MsgResult answer = m_main.platform().messageBox(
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

void ConfigPanel::DebIDtb_Click() {
    const float result =
        m_main.EnterParameter(m_main.state().record.DebugID, QString::fromLatin1(DebugIdEntry::kPrompt));
    if (DebugIdEntry::store(m_main.state().record.DebugID, result))
        m_main.SetDataModified(true);
    m_main.RefreshConfigDisplay();
}

void ConfigPanel::Reversecb_Click(int) {
    m_main.SetDataModified(true);
}

void ConfigPanel::showCritical(const QString& text, const QString& title) {
    m_main.platform().messageBox(text, title, MsgIcon::Critical, MsgButtons::Ok);
}

void ConfigPanel::LoadConfigWithDialog() {
    if (m_main.GetDataModified()) {
        const MsgResult answer = m_main.platform().messageBox(
            QStringLiteral("This will overwrite the current configuration. Are you sure ?"),
            QStringLiteral("Confirm File Load"), MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgResult::Yes)
            return;
    }
    if (m_main.state().ViaNavrix) {
        m_backupDialog.filter =
            kSingleAxisFilter + QLatin1Char('|') + kTwoAxisFilter + QLatin1Char('|') + kAllFilesFilter;
        m_backupDialog.defaultExtension = QStringLiteral("qms");
    } else {
        m_backupDialog.filter = kTwoAxisFilter + QLatin1Char('|') + kAllFilesFilter;
        m_backupDialog.defaultExtension = QStringLiteral("qmt");
    }
    if (const std::optional<QString> chosen = m_main.platform().openFileDialog(m_backupDialog)) {
        BackupFileName = *chosen;
        m_backupDialog.proposedName = *chosen;
        if (!BackupFileName.isEmpty())
            ReadBackupFile();
    }
    m_main.RefreshConfigDisplay();
}

void ConfigPanel::ReadBackupFile() {
    const bool navrix = m_main.state().ViaNavrix;
    const int expected = navrix ? BackupFile::kSingleAxisLines : BackupFile::kTwoAxisLines;
    const int count = navrix ? 32 : 64;
    SetShortFileName();

    QFile file(BackupFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        showCritical(QStringLiteral("Error opening config file: ") + file.errorString(),
                     QStringLiteral("File Read"));
        return;
    }
    const BackupFile::ReadResult read = BackupFile::read(file);
    file.close();
    if (!read.error.isEmpty()) {
        showCritical(QStringLiteral("Error reading file: ") + read.error, QStringLiteral("File Read"));
        return;
    }
    if (!BackupFile::acceptsRecordCount(read.dataRecords, expected)) {
        showCritical(QStringLiteral("Insufficent Data In Config File"), QStringLiteral("File Read"));
        return;
    }

    int s = 0;
    if (navrix && read.dataRecords == BackupFile::kTwoAxisLines) {
        const QString a = AxisName(read.values[16] & 3);
        const QString b = AxisName(read.values[46] & 3);
        const MsgResult answer = m_main.platform().messageBox(
            QStringLiteral("The config contains data for 2 motors : ") + a + QStringLiteral(" and ") + b +
                QStringLiteral(". Motor 1 (") + a +
                QStringLiteral(
                    ") will be loaded by default if you click 'Yes'. Click 'No' to load the second "
                    "motor data (") +
                b + QStringLiteral(") instead."),
            QStringLiteral("Config Read"), MsgIcon::None, MsgButtons::YesNo);
        if (answer == MsgResult::No)
            s = kBlockSize;
    }
    for (int i = 0; i < count; ++i)
        m_main.state().image[static_cast<std::size_t>(i)] = read.values[static_cast<std::size_t>(s + i)];

    m_main.UnpackMemoryImage();
    m_main.MemReqtb->setText(ShortFileName);
    m_main.SetDataModified(true);
    m_main.state().GainsHaveBeenLoaded = true;
}

void ConfigPanel::SaveConfigWithDialog() {
    m_main.PackMemoryImage();
    if (m_main.state().ViaNavrix) {
        m_backupDialog.filter = kSingleAxisFilter + QLatin1Char('|') + kAllFilesFilter;
        m_backupDialog.defaultExtension = QStringLiteral("qms");
    } else {
        m_backupDialog.filter = kTwoAxisFilter + QLatin1Char('|') + kAllFilesFilter;
        m_backupDialog.defaultExtension = QStringLiteral("qmt");
    }
    const std::optional<QString> chosen = m_main.platform().saveFileDialog(m_backupDialog);
    if (!chosen)
        return;
    BackupFileName = *chosen;
    m_backupDialog.proposedName = *chosen;
    if (!BackupFileName.isEmpty())
        WriteBackupFile();
}

void ConfigPanel::WriteBackupFile() {
    const int lines = m_main.state().ViaNavrix ? BackupFile::kSingleAxisLines : BackupFile::kTwoAxisLines;
    SetShortFileName();

    // Through a save file, so that a failed save leaves the previous file as it was. The explicit flush
    // catches a short write (disk full) that commit alone can let pass.
    QSaveFile file(BackupFileName);
    // In a folder that takes no new files, write the existing file in place as the driver tool always did.
    file.setDirectWriteFallback(true);
    QString error;
    if (!file.open(QIODevice::WriteOnly))
        error = file.errorString();
    else if (error = BackupFile::write(file, m_main.state().image, lines);
             error.isEmpty() && !(file.flush() && file.commit()))
        error = file.errorString();
    if (!error.isEmpty()) {
        showCritical(QStringLiteral("Error writing backup file: ") + error, QStringLiteral("File Write"));
        return;
    }
    m_main.MemReqtb->setText(ShortFileName);
}

void ConfigPanel::StartLoadOnInit(const QString& fileName) {
    BackupFileName = fileName;
    SetShortFileName();
    ReadBackupFile();
}

void ConfigPanel::SetShortFileName() {
    ShortFileName = BackupFile::shortFileName(BackupFileName);
}
