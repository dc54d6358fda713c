/*
 * Checks how a filter string of name and pattern pairs, split by bars, becomes Qt's list, where
 * each pattern stands in brackets after its name.
 */
#include "platform/QtPlatform.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(QtPlatform, dialogFiltersCarryTheirPatternWhereQtReadsIt) {
    const QStringList filters = qtNameFilters(
        QStringLiteral("Two-Axis Brushless Driver Files (*.qmt)|*.qmt|All Files (*.*)|*.*|Logs|*.log;*.txt"));
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(filters[0], QStringLiteral("Two-Axis Brushless Driver Files (*.qmt)"));
#ifdef Q_OS_WIN
    EXPECT_EQ(filters[1], QStringLiteral("All Files (*.*)"));
#else
    EXPECT_EQ(filters[1], QStringLiteral("All Files (*)")) << "every file, with or without a dot";
#endif
    // This name has no pattern of its own, so the pair's is added, with spaces for the semicolons.
    EXPECT_EQ(filters[2], QStringLiteral("Logs (*.log *.txt)"));
}

} // namespace
