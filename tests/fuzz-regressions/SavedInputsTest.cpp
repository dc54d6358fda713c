// Every seed and every saved finding of the fuzz targets, played through the same drivers as the
// fuzzers use them, under the suite's sanitizers: a finding that comes back fails here without clang.
#include "ArgumentsDrivers.h"
#include "CliCommandDrivers.h"
#include "ReplayPumpDriver.h"
#include "TuningFileDriver.h"
#include "WholePathDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The saved inputs of a target: its seed corpora and the findings kept for it here.
std::vector<QString> savedInputs(std::initializer_list<const char*> corpora) {
    std::vector<QString> files;
    for (const char* corpus : corpora)
        for (const QString& folder : {QStringLiteral(QMT_FUZZ_CORPUS_DIR "/%1").arg(QLatin1String(corpus)),
                                      QStringLiteral(QMT_FUZZ_FINDINGS_DIR "/%1").arg(QLatin1String(corpus))})
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
                files.push_back(file.filePath());
    return files;
}

QByteArray contentOf(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Plays every saved input of a target, each through a driver of its own, and reports what the driver
/// finds wrong, by file.
template <typename Driver, typename... Args>
void playAll(std::initializer_list<const char*> corpora, Args... args) {
    const std::vector<QString> files = savedInputs(corpora);
    ASSERT_FALSE(files.empty()) << "no saved inputs for " << *corpora.begin();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        std::vector<std::string> problems;
        Driver driver([&](const QString& what) { problems.push_back(what.toStdString()); }, args...);
        const QByteArray input = contentOf(name);
        driver.run(reinterpret_cast<const std::uint8_t*>(input.constData()),
                   static_cast<std::size_t>(input.size()));
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? std::string() : problems.front());
    }
}

TEST(SavedFuzzInputs, wholePathInputsPlayWithoutAFault) {
    playAll<WholePathDriver>({"wholepath"}, true);
}

// One window set serves input after input: whatever an input leaves, the next one starts as it would on a
// new window set. Each saved input is followed by an input that only sets up (the direct link, the log
// running), and the window set then stands exactly as a new one stands after that input.
TEST(SavedFuzzInputs, wholePathInputsLeaveNothingForTheNext) {
    const std::vector<QString> files = savedInputs({"wholepath"});
    ASSERT_FALSE(files.empty());
    const std::uint8_t setUpOnly[] = {0, 0, 0};
    const auto ignore = [](const QString&) {};
    // The two window sets write their logs in folders of their own.
    const auto stateOf = [](const WholePathDriver& driver) {
        return driver.windowState().replaceInStrings(driver.logName(), QStringLiteral("LOG"));
    };
    QStringList fresh;
    {
        WholePathDriver driver(ignore, false);
        driver.run(setUpOnly, sizeof setUpOnly);
        fresh = stateOf(driver);
    }
    WholePathDriver used(ignore, false);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray input = contentOf(name);
        used.run(reinterpret_cast<const std::uint8_t*>(input.constData()),
                 static_cast<std::size_t>(input.size()));
        used.run(setUpOnly, sizeof setUpOnly);
        const QStringList state = stateOf(used);
        QStringList differences;
        for (const QString& line : state)
            if (!fresh.contains(line))
                differences << QStringLiteral("+ ") + line.left(300);
        for (const QString& line : fresh)
            if (!state.contains(line))
                differences << QStringLiteral("- ") + line.left(300);
        EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(SavedFuzzInputs, tuningFilesReadWriteAndLoadWithoutAFault) {
    playAll<TuningFileDriver>({"tuning"}, true);
}

TEST(SavedFuzzInputs, replaysPlayEveryByteOnceInOrder) {
    playAll<ReplayPumpDriver>({"replay"});
}

TEST(SavedFuzzInputs, windowCommandLinesParseAndReadBackAlike) {
    playAll<CommandLineDriver>({"commandline"});
}

TEST(SavedFuzzInputs, cliArgumentsParseAndReadBackAlike) {
    playAll<CliArgumentsDriver>({"cli-arguments"});
}

TEST(SavedFuzzInputs, capturesConvertToALogOrFailWithAReason) {
    playAll<ConvertDriver>({"convert"});
}

TEST(SavedFuzzInputs, statsGivesARowPerFileReadAndNamesTheOthers) {
    playAll<StatsDriver>({"stats", "tuning"});
}

} // namespace
