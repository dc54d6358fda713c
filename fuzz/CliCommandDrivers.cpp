/*
 * Runs the convert and stats commands inside this process on files in a temporary folder and
 * checks exit status, output and messages against each other. Each driver keeps its folder and
 * file names for its whole life and rewrites the input file on every run, so a run has to clear or
 * overwrite what the one before it left. Arguments pass through the real parser first, and the
 * command's streams are caught by CapturedOutput.
 */
#include "CliCommandDrivers.h"

#include "LogLines.h"
#include "cli/CliArguments.h"
#include "cli/Commands.h"
#include "logging/TelemetryLogLines.h"
#include "tuning/RunText.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>

namespace {

// A write that takes fewer bytes than given counts as a failure, as does a file that cannot be
// opened.
bool writeFile(const QString& name, const QByteArray& content) {
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A missing file and an empty one both give empty bytes, which is why convert() records separately
// whether the output exists.
QByteArray contentOf(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stands in the output's place before a convert that may fail; afterwards these exact bytes must
// still be there.
const QByteArray kEarlierOutput = "an earlier file\r\n";

// The headers a log can start with: a direct or a Navrix link, with or without the debug titles.
QList<QByteArray> logHeaders(bool debug) {
    // The titles come from the logging class itself, so the expected headers follow any change
    // made to its columns.
    QList<QByteArray> headers;
    for (const bool navrix : {false, true}) {
        TelemetryLogLines lines(debug);
        lines.setViaNavrix(navrix);
        headers << lines.fileTitles().toLatin1();
    }
    return headers;
}

} // namespace

ConvertDriver::ConvertDriver(Violation violation) : m_violation(std::move(violation)) {
    m_capture = m_dir.filePath(QStringLiteral("capture.bin"));
}

// Runs one conversion of the current capture. If the parser refuses the arguments, that is
// reported and the outcome keeps its defaults, status 0 and no output.
ConvertDriver::Outcome ConvertDriver::convert(const QString& output, bool debug, bool navrix) {
    QStringList arguments{m_capture, QStringLiteral("-o"), output};
    if (debug)
        arguments << QStringLiteral("--debug");
    if (navrix)
        arguments << QStringLiteral("--navrix");
    const CliArguments parsed = parseCliArguments(arguments, kConvertCommand.options);
    Outcome outcome;
    if (!parsed.error.isEmpty()) {
        m_violation(QStringLiteral("convert refuses its arguments: %1").arg(parsed.error));
        return outcome;
    }
    outcome.status = m_captured.run([&] { return kConvertCommand.run(parsed); });
    // Copied now, because the next captured run clears the text.
    outcome.err = m_captured.err();
    outcome.outputExists = QFile::exists(output);
    outcome.output = contentOf(output);
    return outcome;
}

void ConvertDriver::run(const std::uint8_t* data, std::size_t size) {
    // A setup byte of 5 has bits 0 and 2 set: debug titles and an earlier output, but no Navrix.
    // Empty input counts as setup 0 with an empty capture.
    const std::uint8_t setup = size > 0 ? data[0] : 0;
    const bool debug = setup & 1;
    const bool navrix = setup & 2;
    const bool earlier = setup & 4;
    const QByteArray capture =
        size > 0 ? QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))
                 : QByteArray();
    const QString output = m_dir.filePath(QStringLiteral("log.csv"));
    const QString again = m_dir.filePath(QStringLiteral("again.csv"));
    // The folder outlives the run, so a log left by the previous input would pass for an earlier
    // output.
    QFile::remove(output);
    QFile::remove(again);
    if (!writeFile(m_capture, capture) || (earlier && !writeFile(output, kEarlierOutput))) {
        m_violation(QStringLiteral("cannot write the capture into %1").arg(m_dir.path()));
        return;
    }

    const Outcome first = convert(output, debug, navrix);
    const QString said = QString::fromLocal8Bit(first.err).trimmed();
    if (first.status != 0 && first.status != 1) {
        m_violation(QStringLiteral("convert exits %1: %2").arg(first.status).arg(said));
        return;
    }
    if (first.status == 1) {
        if (!first.err.startsWith("qmt-cli: "))
            m_violation(QStringLiteral("convert fails without saying why"));
        // Existence is compared in both directions: a failed convert may neither create an output
        // nor remove the earlier one. The bytes are compared only when there was one.
        if (first.outputExists != earlier || (earlier && first.output != kEarlierOutput))
            m_violation(QStringLiteral("a failed convert (%1) changes the output").arg(said));
    } else {
        // Stays -1 when no header fits. The length found here also tells a log with nothing but
        // its header from one with telemetry lines.
        qsizetype headerLength = -1;
        for (const QByteArray& header : logHeaders(debug))
            if (first.output.startsWith(header))
                headerLength = header.size();
        if (!first.outputExists || headerLength < 0)
            m_violation(QStringLiteral("the converted log does not start with a log's header: %1")
                            .arg(QString::fromLatin1(first.output.left(200))));
        else if (first.output.size() == headerLength)
            m_violation(QStringLiteral("convert succeeds with no telemetry in the log"));
        else if (const QString problem = logLinesProblem(first.output, true); !problem.isEmpty())
            m_violation(QStringLiteral("converted: %1").arg(problem));
    }

    // Hidden and system files are listed as well, so that a leftover temporary file shows up. This
    // has to happen before the second conversion, which adds again.csv to the folder.
    const QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : left)
        if (name != QLatin1String("capture.bin") && name != QLatin1String("log.csv"))
            m_violation(QStringLiteral("convert leaves %1 behind").arg(name));

    // The second output never exists beforehand, even when the first did, and that must not change
    // the result. The contents are compared only after success, since after a failure the first
    // may hold the earlier file.
    const Outcome second = convert(again, debug, navrix);
    if (second.status != first.status || (first.status == 0 && second.output != first.output))
        m_violation(QStringLiteral("the same capture converts once with exit %1 and once with exit %2, or to "
                                   "another file")
                        .arg(first.status)
                        .arg(second.status));
}

// The good file is written once here and only read by the runs: a title line, a line of settings,
// then four lines of value pairs.
StatsDriver::StatsDriver(Violation violation) : m_violation(std::move(violation)) {
    m_good = m_dir.filePath(QStringLiteral("good.qtf"));
    m_input = m_dir.filePath(QStringLiteral("input.qtf"));
    writeFile(m_good, "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2\r\n"
                      "0.00,0.00,150.00,20.00,2.50,80.00,1.00,3.00,100.00,0,0\r\n"
                      "0.10,1.00\r\n0.20,0.50\r\n0.30,-0.20\r\n0.40,0.05\r\n");
}

void StatsDriver::run(const std::uint8_t* data, std::size_t size) {
    if (!writeFile(m_input, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))) {
        m_violation(QStringLiteral("cannot write the input into %1").arg(m_dir.path()));
        return;
    }
    // The good file goes first, so its row must come first whatever the input holds.
    const CliArguments parsed = parseCliArguments({m_good, m_input}, kStatsCommand.options);
    if (!parsed.error.isEmpty()) {
        m_violation(QStringLiteral("stats refuses its arguments: %1").arg(parsed.error));
        return;
    }
    const int status = m_captured.run([&] { return kStatsCommand.run(parsed); });
    const QString said = QString::fromLocal8Bit(m_captured.err()).trimmed();
    if (status != 0 && status != 1) {
        m_violation(QStringLiteral("stats exits %1: %2").arg(status).arg(said));
        return;
    }
    // Output that ends with a line break leaves an empty last piece: "h\na\n" splits into "h", "a"
    // and "". Taking that piece off proves the last line is complete. The list is tested for
    // emptiness again before the header is taken, because takeFirst needs an element.
    QList<QByteArray> lines = m_captured.out().split('\n');
    if (lines.isEmpty() || lines.takeLast() != QByteArray() || lines.isEmpty() ||
        lines.takeFirst() != RunText::csvHeader().toUtf8()) {
        m_violation(QStringLiteral("stats output does not start with its header or ends inside a line: %1")
                        .arg(QString::fromLatin1(m_captured.out().left(300))));
        return;
    }
    // Fields are counted as commas plus one, so "a,b,c" has three. A comma inside a value would
    // count as a further field.
    const qsizetype fields = QByteArray(RunText::csvHeader().toUtf8()).count(',') + 1;
    for (const QByteArray& row : lines)
        if (row.count(',') + 1 != fields)
            m_violation(QStringLiteral("a stats row has %1 fields, the header %2: %3")
                            .arg(row.count(',') + 1)
                            .arg(fields)
                            .arg(QString::fromLatin1(row)));
    // The comma is part of the prefix, so the whole first field has to be the name and not just
    // begin with it.
    const QByteArray goodName = m_good.toLocal8Bit() + ',';
    const QByteArray inputName = m_input.toLocal8Bit() + ',';
    if (lines.isEmpty() || !lines[0].startsWith(goodName))
        m_violation(QStringLiteral("the good tuning file has no row first"));
    if (status == 0 && (lines.size() != 2 || !lines[1].startsWith(inputName)))
        m_violation(QStringLiteral("stats exits 0 without a row for each file"));
    // Status 1 must mean that only the input failed: the good file's row is the single one left,
    // and the message holds the input's full path.
    if (status == 1 && (lines.size() != 1 || !said.contains(m_input)))
        m_violation(QStringLiteral("stats exits 1, but the file without a row is not named: %1").arg(said));
}
