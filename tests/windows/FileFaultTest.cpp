// Files under faults: a write that the file-size limit stops part-way, a folder removed or made
// read-only between choosing a name and writing, a file that goes away while it is read. Each fault shows
// its box once, leaves the earlier file as it was where the tool writes through a save file, and leaves
// the tool working: telemetry still reaches the labels and the same operation succeeds once the fault is
// gone.
#include "AsUnprivilegedUser.h"
#include "ConfigWindowTest.h"
#include "FileSizeLimit.h"
#include "InChildProcess.h"
#include "NoNewFiles.h"
#include "TestFiles.h"
#include "config/BackupFile.h"
#include "link/CommsLink.h"
#include "link/ReplayPanel.h"
#include "logging/TelemetrySetup.h"
#include "tuning/GraphWin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <unistd.h>

namespace {

enum class Op { SaveBackup, LoadBackup, SaveTuning, LoadTuning, SavePicture, Log, Trim, Replay };

enum class Fault {
    SizeLimit,      ///< a child process's file-size limit stops the write part-way, as a full disk would
    FolderRemoved,  ///< the folder goes between choosing the name and writing
    FolderReadOnly, ///< the folder and its files become read-only then, as on a read-only mount
    NoNewFiles,     ///< the folder takes no new files then, while its files stay writable
    FileRemoved,    ///< the file goes between choosing it and reading it
    RemovedMidRead, ///< the file is removed while it is read
    CutMidRead,     ///< the file is cut to nothing while it is read
};

struct Case {
    Op op;
    Fault fault;
    const char* title; ///< of the one box the fault shows; none when empty
    const char* text;  ///< the box's text; "%1" stands for the file's full name
};

constexpr const char* kNoBox = "";

const Case kCases[] = {
    {Op::SaveBackup, Fault::SizeLimit, "File Write", "Error writing backup file: File too large"},
    {Op::SaveBackup, Fault::FolderRemoved, "File Write",
     "Error writing backup file: No such file or directory"},
    {Op::SaveBackup, Fault::FolderReadOnly, "File Write",
     "Error writing backup file: Existing file %1 is not writable"},
    // The save never writes over the earlier file in place: no temporary file, no save.
    {Op::SaveBackup, Fault::NoNewFiles, "File Write", "Error writing backup file: Permission denied"},
    {Op::LoadBackup, Fault::FileRemoved, "File Read", "Error opening config file: No such file or directory"},
    {Op::SaveTuning, Fault::SizeLimit, "File Write", "Error writing trace file: File too large"},
    {Op::SaveTuning, Fault::FolderRemoved, "File Write",
     "Error writing trace file: No such file or directory"},
    {Op::SaveTuning, Fault::FolderReadOnly, "File Write",
     "Error writing trace file: Existing file %1 is not writable"},
    {Op::SaveTuning, Fault::NoNewFiles, "File Write", "Error writing trace file: Permission denied"},
    {Op::LoadTuning, Fault::FileRemoved, "File Read", "Error opening config file: No such file or directory"},
    {Op::SavePicture, Fault::SizeLimit, "File Write", "Error writing picture file: File too large"},
    {Op::SavePicture, Fault::NoNewFiles, "File Write", "Error writing picture file: Permission denied"},
    {Op::Log, Fault::SizeLimit, "File Write", "Error writing log file: File too large"},
    {Op::Log, Fault::FolderRemoved, "File Open", "Error opening log file: No such file or directory"},
    {Op::Log, Fault::FolderReadOnly, "File Open", "Error opening log file: Permission denied"},
    {Op::Trim, Fault::SizeLimit, "Comms Port", "Error during file trimming."},
    {Op::Trim, Fault::FolderRemoved, "File Open", "Error opening log file: No such file or directory"},
    {Op::Trim, Fault::FolderReadOnly, "Comms Port", "Error during file trimming."},
    {Op::Trim, Fault::NoNewFiles, "Comms Port", "Error during file trimming."},
    // The copy ends where the input does, as with a mark beyond its end.
    {Op::Trim, Fault::CutMidRead, kNoBox, kNoBox},
    // The open file lives on until it is closed: the replay plays to its end.
    {Op::Replay, Fault::RemovedMidRead, kNoBox, kNoBox},
    // The replay ends at the new end of the file, as it ends at any end.
    {Op::Replay, Fault::CutMidRead, kNoBox, kNoBox},
};

const char* opName(Op op) {
    switch (op) {
    case Op::SaveBackup:
        return "SaveBackup";
    case Op::LoadBackup:
        return "LoadBackup";
    case Op::SaveTuning:
        return "SaveTuning";
    case Op::LoadTuning:
        return "LoadTuning";
    case Op::SavePicture:
        return "SavePicture";
    case Op::Log:
        return "Log";
    case Op::Trim:
        return "Trim";
    case Op::Replay:
        return "Replay";
    }
    return "?";
}

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::SizeLimit:
        return "SizeLimitInAChildProcess";
    case Fault::FolderRemoved:
        return "FolderRemovedAfterTheChoice";
    case Fault::FolderReadOnly:
        return "FolderMadeReadOnlyAfterTheChoice";
    case Fault::NoNewFiles:
        return "FolderTakesNoNewFilesAfterTheChoice";
    case Fault::FileRemoved:
        return "FileRemovedAfterTheChoice";
    case Fault::RemovedMidRead:
        return "FileRemovedWhileRead";
    case Fault::CutMidRead:
        return "FileCutWhileRead";
    }
    return "?";
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << opName(c.op) << ' ' << faultName(c.fault);
}

const QByteArray kEarlier = "an earlier file, which a failed save must leave as it was";
constexpr int kCaptureFrames = 2000; // 98 kB: more than a file's read-ahead, so that a cut is seen

/// Bytes that are no frames at all; never the sync byte.
QByteArray noise(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256 + 3) & 0x3F);
    return bytes;
}

QByteArray capture() {
    QByteArray bytes;
    for (int n = 0; n < kCaptureFrames; ++n)
        bytes += changingTelemetry(n);
    return bytes;
}

MemoryImage backupImage() {
    MemoryImage image{};
    for (int i = 0; i < kImageSize; ++i)
        image[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i * 3 + 1) & 255);
    return image;
}

QByteArray tuningText() {
    return "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2\r\n"
           "1.00,-1.00,150.00,20.00,2.50,80.00,1.00,3.00,100.00,0,0\r\n"
           "2.00,-2.00\r\n";
}

class FileFault : public ConfigWindowTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ConfigWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        if (readOnly) // so that the folder can be removed
            setWritable(true);
        closed.reset();
        ConfigWindowTest::TearDown();
    }

    Op op() const { return GetParam().op; }
    Fault fault() const { return GetParam().fault; }
    bool expectsBox() const { return *GetParam().title != '\0'; }
    bool throughSaveFile() const {
        return op() == Op::SaveBackup || op() == Op::SaveTuning || op() == Op::SavePicture ||
               op() == Op::Trim;
    }

    QString file(const char* name) const { return folder + QLatin1Char('/') + QLatin1String(name); }
    /// The file the operation writes or reads.
    QString target() const {
        switch (op()) {
        case Op::SaveBackup:
        case Op::LoadBackup:
            return file("setup.qmt");
        case Op::SaveTuning:
        case Op::LoadTuning:
            return file("run.qtf");
        case Op::SavePicture:
            return file("plot.png");
        case Op::Log:
            return file("Run1.csv");
        case Op::Trim:
            return file("capture.Log_t");
        case Op::Replay:
            return file("capture.Log");
        }
        return {};
    }
    /// The name chosen in the dialog: trimming writes beside the input that was chosen.
    QString chosen() const { return op() == Op::Trim ? file("capture.Log") : target(); }
    QStringList entries() const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    /// The folder with the files the operation finds there: the earlier file it replaces, or the one it
    /// reads.
    void writeFiles() {
        ASSERT_TRUE(QDir().mkpath(folder));
        switch (op()) {
        case Op::SaveBackup:
        case Op::SaveTuning:
        case Op::SavePicture:
        case Op::Log:
            ASSERT_TRUE(writeFile(target(), kEarlier));
            break;
        case Op::LoadBackup:
            ASSERT_TRUE(writeFile(target(), BackupFile::text(backupImage(), BackupFile::kTwoAxisLines)));
            break;
        case Op::LoadTuning:
            ASSERT_TRUE(writeFile(target(), tuningText()));
            break;
        case Op::Trim:
            ASSERT_TRUE(writeFile(chosen(), noise(64 * 1024)));
            ASSERT_TRUE(writeFile(target(), kEarlier));
            break;
        case Op::Replay:
            ASSERT_TRUE(writeFile(target(), capture()));
            break;
        }
    }

    /// Trimming copies the whole input: it has been played to its end and marked there.
    void markTheWholeInput() {
        platform.answerFile(chosen());
        click("LogFileInChangecb");
        click("Rateob_0");
        click("StartLogIn");
        clock.advance(1);
        click("MarkEndcb");
        ASSERT_EQ(main->commsLink().replayPanel().MarkEnd(), 64 * 1024);
    }

    /// The operation as the user starts it, the dialog answered with its file.
    void act() {
        platform.answerFile(chosen());
        switch (op()) {
        case Op::SaveBackup:
            click("SaveConfigcb");
            break;
        case Op::LoadBackup:
            click("LoadConfigcb");
            break;
        case Op::SaveTuning:
            click("SaveTracecb");
            break;
        case Op::LoadTuning:
            click("LoadTracecb");
            break;
        case Op::SavePicture:
            click("SavePlotcb");
            break;
        case Op::Log:
            click("ChangeLogFile");
            click("StartLog");
            for (int i = 0; i < 3; ++i)
                port.feed(changingTelemetry(frame++));
            break;
        case Op::Trim:
            click("LogFileInChangecb");
            click("Trimcb");
            break;
        case Op::Replay:
            click("LogFileInChangecb");
            click("Rateob_0");
            click("StartLogIn");
            clock.advance(1);
            break;
        }
    }

    /// What a completed operation leaves.
    void expectDone() {
        switch (op()) {
        case Op::SaveBackup:
            EXPECT_EQ(fileBytes(target()), BackupFile::text(image(), BackupFile::kTwoAxisLines));
            break;
        case Op::LoadBackup:
            for (int i = 0; i < 64; ++i)
                EXPECT_EQ(image()[static_cast<std::size_t>(i)], backupImage()[static_cast<std::size_t>(i)])
                    << i;
            break;
        case Op::SaveTuning:
            EXPECT_EQ(fileBytes(target()).count('\n'), main->graphWin().recorder().store.TraceLength + 2);
            break;
        case Op::LoadTuning:
            EXPECT_EQ(control<QPushButton>("StopTracecb").text(), QStringLiteral("START"));
            EXPECT_FLOAT_EQ(main->graphWin().recorder().store.TraceRate[1], 2.0f);
            break;
        case Op::SavePicture:
            EXPECT_TRUE(fileBytes(target()).startsWith("\x89PNG\r\n")) << "a picture";
            break;
        case Op::Log:
            EXPECT_TRUE(fileBytes(target()).startsWith(main->GetTelemetryFileTitles().toLatin1()));
            EXPECT_EQ(fileBytes(target()).count('\n'), 4) << "the header and three lines";
            EXPECT_TRUE(main->telemetrySetup().GetLoggingDataToFile());
            click("StopLog");
            break;
        case Op::Trim:
            EXPECT_EQ(fileBytes(target()), noise(64 * 1024));
            break;
        case Op::Replay:
            EXPECT_EQ(replayed(), kCaptureFrames);
            break;
        }
        EXPECT_FALSE(playing());
    }

    /// What the fault left, beyond its box.
    void expectNothingLost(const QStringList& entriesBefore) {
        if (throughSaveFile() && expectsBox() && QFileInfo::exists(folder)) {
            EXPECT_EQ(fileBytes(target()), kEarlier) << "the earlier file is as it was";
            EXPECT_EQ(entries(), entriesBefore) << "no stray file";
        }
        switch (op()) {
        case Op::LoadBackup:
            EXPECT_EQ(image(), startupImage());
            EXPECT_FALSE(main->state().GainsHaveBeenLoaded);
            break;
        case Op::LoadTuning:
            EXPECT_EQ(control<QPushButton>("StopTracecb").text(), QStringLiteral("STOP"));
            break;
        case Op::Log:
            EXPECT_FALSE(main->telemetrySetup().GetLoggingDataToFile());
            EXPECT_TRUE(control<QPushButton>("StopLog").isChecked());
            if (fault() == Fault::SizeLimit) {
                // The line the limit cut is taken out again: the log ends with its last whole line.
                const QByteArray log = fileBytes(target());
                EXPECT_TRUE(log.startsWith(main->GetTelemetryFileTitles().toLatin1()));
                EXPECT_TRUE(log.endsWith("\r\n")) << log.right(30).toStdString();
                EXPECT_EQ(log.count('\n'), 2) << "the header and the one line that fitted whole";
            }
            break;
        case Op::Trim:
            if (fault() == Fault::CutMidRead) {
                const QByteArray copy = fileBytes(target());
                EXPECT_GT(copy.size(), 0);
                EXPECT_LT(copy.size(), 64 * 1024) << "the copy ends at the cut";
                EXPECT_EQ(copy, noise(64 * 1024).left(copy.size()));
            }
            break;
        case Op::Replay:
            if (fault() == Fault::RemovedMidRead)
                EXPECT_EQ(replayed(), kCaptureFrames);
            else {
                EXPECT_GT(replayed(), 0);
                EXPECT_LT(replayed(), kCaptureFrames) << "the replay ends at the cut";
            }
            break;
        case Op::SaveBackup:
        case Op::SaveTuning:
        case Op::SavePicture:
            break;
        }
        EXPECT_FALSE(playing()) << "no replay or trim is left open";
        EXPECT_FALSE(main->commsLink().IgnorePortInput());
    }

    void expectTheBoxOnce() {
        const auto boxes = platform.boxes();
        if (!expectsBox()) {
            EXPECT_TRUE(boxes.empty()) << boxes.front().title.toStdString();
            return;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title.toStdString(), GetParam().title);
        QString text = QString::fromLatin1(GetParam().text);
        if (text.contains(QLatin1String("%1")))
            text = text.arg(target());
        EXPECT_EQ(boxes[0].text.toStdString(), text.toStdString());
        EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    }

    /// The operation under its fault: the box, and nothing lost.
    void failOnce(const QStringList& entriesBefore) {
        if (expectsBox())
            platform.answerBox(MsgResult::Ok);
        replayedFrom = telemetryCount();
        act();
        expectTheBoxOnce();
        expectNothingLost(entriesBefore);
    }

    /// Telemetry reaches the labels, and the operation succeeds without a box.
    void expectWorking() {
        // A replay cut short may leave a frame unfinished in the parser, which the port's bytes then
        // continue: the first frame after it can be lost, as after any Stop in the middle of a frame.
        const int frames = op() == Op::Replay && fault() == Fault::CutMidRead ? 2 : 1;
        const QString before = labelText("ExtGaintb_0");
        int n = 0;
        for (int i = 0; i < frames; ++i)
            port.feed(changingTelemetry(n = frame++));
        EXPECT_EQ(labelText("ExtGaintb_0").toStdString(), std::to_string(n % 100) + "%");
        EXPECT_NE(labelText("ExtGaintb_0"), before);

        platform.clearShown();
        replayedFrom = telemetryCount();
        act();
        EXPECT_TRUE(platform.boxes().empty());
        expectDone();
    }

    /// Makes the fault happen when its moment comes: as the dialog closes with the name, or at the first
    /// turn of events while the file is read.
    void arm() {
        switch (fault()) {
        case Fault::SizeLimit:
            break;
        case Fault::FolderRemoved:
            onChoice([this] { ASSERT_TRUE(QDir(folder).removeRecursively()); });
            break;
        case Fault::FolderReadOnly:
            onChoice([this] { setWritable(false); });
            break;
        case Fault::NoNewFiles:
            onChoice([this] {
                closed.emplace(folder);
                ASSERT_TRUE(closed->binds()) << "root's file-access override could not be put aside";
            });
            break;
        case Fault::FileRemoved:
            onChoice([this] { ASSERT_TRUE(QFile::remove(chosen())); });
            break;
        case Fault::RemovedMidRead:
            whileRead([this] { ASSERT_TRUE(QFile::remove(chosen())); });
            break;
        case Fault::CutMidRead:
            whileRead([this] { ASSERT_TRUE(QFile::resize(chosen(), 0)); });
            break;
        }
    }
    void liftFault() {
        platform.whenFileChosen = {};
        platform.duringEvents = {};
        if (readOnly)
            setWritable(true);
        closed.reset();
        if (fault() != Fault::FolderReadOnly)
            writeFiles();
    }
    // Each fault strikes once: the retry afterwards meets none.
    void onChoice(std::function<void()> fault) {
        platform.whenFileChosen = [this, fault] {
            if (!std::exchange(struck, true))
                fault();
        };
    }
    void whileRead(std::function<void()> fault) {
        platform.duringEvents = [this, fault] {
            if (!std::exchange(struck, true))
                fault();
        };
    }

    void setWritable(bool writable) {
        const auto files =
            writable ? QFileDevice::ReadOwner | QFileDevice::WriteOwner : QFileDevice::ReadOwner;
        for (const QString& name : entries())
            QFile::setPermissions(folder + QLatin1Char('/') + name, files);
        QFile::setPermissions(folder, (writable ? QFileDevice::WriteOwner : QFileDevice::Permissions()) |
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        readOnly = !writable;
    }

    /// How far the file gets before a write stops: less than it needs, more than what comes first (the
    /// log's header), so that the stop comes part-way.
    rlim_t sizeLimit() {
        switch (op()) {
        case Op::Log:
            return static_cast<rlim_t>(main->GetTelemetryFileTitles().size() + 100);
        case Op::SaveTuning:
        case Op::SavePicture:
        case Op::Trim:
            return 1000;
        default:
            return 100;
        }
    }

    void click(const char* name) { control<QAbstractButton>(name).click(); }
    int telemetryCount() { return main->commsLink().telemetryWatch().telemetryCount(); }
    int replayed() { return telemetryCount() - replayedFrom; }
    bool playing() { return main->commsLink().replayPanel().pump().isOpen(); }

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("files"));
    bool readOnly = false;
    std::optional<NoNewFiles> closed;
    bool struck = false;
    int frame = 3000;
    int replayedFrom = 0;
};

TEST_P(FileFault, showsItsBoxOnceLosesNothingAndTheToolGoesOn) {
    if (fault() == Fault::FolderReadOnly && ranAsUnprivilegedUser())
        return;
    writeFiles();
    if (op() == Op::Trim)
        markTheWholeInput();
    const QStringList entriesBefore = entries();

    if (fault() == Fault::SizeLimit) {
        // The limit stays for the rest of the child's life, as for a program started under `ulimit -f`,
        // until the fault is lifted to try again.
        EXPECT_TRUE(runInChildProcess([&] {
            {
                const FileSizeLimit limit(sizeLimit());
                failOnce(entriesBefore);
            }
            expectWorking();
        }));
        return;
    }
    arm();
    failOnce(entriesBefore);
    liftFault();
    expectWorking();
}

INSTANTIATE_TEST_SUITE_P(Files, FileFault, testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(opName(info.param.op)) + "_" + faultName(info.param.fault);
});

} // namespace
