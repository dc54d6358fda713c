/*
 * Feeds one file content to the tuning file reader and checks it in two ways. The round trip works
 * on two bare stores: read, write, read again, write again, then compare the two outputs byte for
 * byte. The window pass, run only when a window set was created, stores the content on disk and
 * clicks through the buttons in a fixed order, then checks the frames the clicks sent. The windows
 * live on between inputs, so that pass ends by putting back the state the next input relies on.
 */
#include "TuningFileDriver.h"

#include "LiveFrames.h"
#include "SentFrames.h"
#include "app/MainEntry.h"
#include "tuning/GraphWin.h"
#include "tuning/TuningFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFile>

namespace {

QByteArray written(const TraceStore& store, const WorkingGains& gains) {
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    (void)TuningFile::write(device, store, gains);
    return device.data();
}

} // namespace

TuningFileDriver::TuningFileDriver(Violation violation, bool withWindows)
    : m_violation(std::move(violation)), m_store(std::make_unique<TraceStore>()),
      m_again(std::make_unique<TraceStore>()) {
    if (!withWindows)
        return;
    m_main = std::make_unique<MainEntry>(m_platform, m_port);
    // The windows come up with the first telemetry, and the gain panel with the first configuration.
    for (const QByteArray& frame : {directTelemetry(), memoryResponse()})
        m_port.feed(frame.constData(), frame.size());
    // Discards what the windows sent while coming up, so that the first input is judged by its own
    // frames.
    m_port.takeWritten();
}

// Defined here because deleting the MainEntry needs its full type, which the header only declares.
TuningFileDriver::~TuningFileDriver() = default;

void TuningFileDriver::run(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    roundTrip(content);
    if (m_main)
        throughTheWindow(content);
}

// What was read, written again and read back, writes the same file: the reader and the writer agree on
// every number either of them can produce.
void TuningFileDriver::roundTrip(const QByteArray& content) {
    *m_store = TraceStore{};
    // QBuffer works on a non-const array and keeps a pointer to it, so the copy has to outlive the
    // device.
    QByteArray bytes = content;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const Result<TuningFile::ReadOutcome> read = TuningFile::read(device, *m_store);
    const TuningFile::ReadOutcome& outcome = read.value;
    if (outcome.samplesStored < 0 || outcome.samplesStored > TraceStore::kSamples)
        m_violation(QStringLiteral("%1 samples stored").arg(outcome.samplesStored));
    if (!outcome.headerRead && (outcome.gainsRead || outcome.samplesStored > 0))
        m_violation(QStringLiteral("values read without a header"));

    // TraceLength is the index of the last sample, not a count: 400 samples stored give 399, and
    // the reread must store 400 again. With none stored it stays 0, and the file still carries one
    // sample.
    m_store->TraceLength = static_cast<std::int16_t>(std::max(outcome.samplesStored - 1, 0));
    const QByteArray first = written(*m_store, outcome.gains);
    *m_again = TraceStore{};
    QByteArray firstCopy = first;
    QBuffer again(&firstCopy);
    again.open(QIODevice::ReadOnly);
    const Result<TuningFile::ReadOutcome> reread = TuningFile::read(again, *m_again);
    if (!reread.ok() || reread.value.samplesStored != m_store->TraceLength + 1) {
        m_violation(QStringLiteral("a written file reads back with \"%1\" and %2 samples")
                        .arg(reread.error)
                        .arg(reread.value.samplesStored));
        return;
    }
    m_again->TraceLength = m_store->TraceLength;
    const QByteArray second = written(*m_again, reread.value.gains);
    if (second != first) {
        const QList<QByteArray> a = first.split('\n');
        const QList<QByteArray> b = second.split('\n');
        // Finds the first line that differs. If one file is merely shorter, value(n) gives an
        // empty line instead of reading past the end.
        qsizetype n = 0;
        while (n < a.size() && n < b.size() && a[n] == b[n])
            ++n;
        m_violation(
            QStringLiteral("a written file read back writes line %1 differently: \"%2\", then \"%3\"")
                .arg(n + 1)
                .arg(QString::fromLatin1(a.value(n).trimmed()), QString::fromLatin1(b.value(n).trimmed())));
    }
}

// Only the first window holding a button of this name counts; if that button is hidden or
// disabled, the click is silently dropped.
void TuningFileDriver::click(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* button = top->findChild<QAbstractButton*>(QString::fromLatin1(name))) {
            if (button->isVisible() && button->isEnabled())
                button->click();
            return;
        }
}

void TuningFileDriver::throughTheWindow(const QByteArray& content) {
    const QString loaded = m_dir.filePath(QStringLiteral("loaded.qtf"));
    {
        // The inner scope closes the file, so its content is on disk before the window opens it.
        QFile file(loaded);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return;
    }
    // Every question is answered Yes, so that the gains go on as far as they can.
    m_platform.setAnswerBits(1, 1);
    // The answer must be queued before the click, which asks for the file name while it runs.
    m_platform.queueFileAnswer(loaded);
    click("LoadTracecb");
    click("MemReccb_0");
    click("PInccb_0");
    m_clock.advance(41);
    click("SaveGaincb");
    click("WriteConfigcb");
    m_platform.queueFileAnswer(m_dir.filePath(QStringLiteral("saved.qtf")));
    click("SaveTracecb");
    // A click that was dropped leaves its file answer unused; without this the next input would
    // receive it.
    m_platform.clearFileAnswers();
    if (const QString problem = sentFramesProblem(m_port.takeWritten()); !problem.isEmpty())
        m_violation(problem);
    // Back to a running display for the next file.
    if (m_main->graphWin().recorder().trigger.DisplayStopped)
        click("StopTracecb");
}
