/*
 * Tests the flags in order of precedence: with both set the first return wins, and the
 * configuration question is not joined to it.
 */
#include "app/QuitQuestion.h"

std::optional<QString> quitQuestion(bool tuningGainsModified, bool configurationModified) {
    if (tuningGainsModified)
        return QStringLiteral("The Tuning Window data has been modified but not updated to the configuration "
                              "data. Still Quit ?");
    if (configurationModified)
        return QStringLiteral(
            "The current settings been modified but not written to the QMT module. Still Quit ?");
    return std::nullopt;
}
