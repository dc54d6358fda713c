/*
 * Runs quitQuestion through all four combinations of its two flags and compares the wording
 * exactly. Unsaved tuning data hides the configuration question when both are modified.
 */
#include "app/QuitQuestion.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

const QString kTuningQuestion = QStringLiteral(
    "The Tuning Window data has been modified but not updated to the configuration data. Still Quit ?");
const QString kConfigurationQuestion =
    QStringLiteral("The current settings been modified but not written to the QMT module. Still Quit ?");

TEST(QuitQuestion, tuningGainsAreAskedAboutFirstAndNothingUnsavedAsksNothing) {
    struct Case {
        bool tuningModified;
        bool configurationModified;
        // std::nullopt means there is nothing to ask. It differs from an optional holding an empty
        // text, so the comparison would tell the two apart.
        std::optional<QString> question;
    };
    const Case cases[] = {
        {false, false, std::nullopt},
        {false, true, kConfigurationQuestion},
        {true, false, kTuningQuestion},
        {true, true, kTuningQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "tuning " << c.tuningModified << ", configuration " << c.configurationModified);
        EXPECT_EQ(quitQuestion(c.tuningModified, c.configurationModified), c.question);
    }
}

} // namespace
