/*
 * Checks the window caption and curve legend that TuningSubject makes from an axis and a motor
 * index.
 */
#include "tuning/TuningSubject.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(TuningSubject, namesTheRelayedAxisOrTheDirectLinksMotor) {
    struct Case {
        int axis;
        int motor;
        const char* caption;
        const char* rateLegend;
    };
    // For axes 0 to 2 the caption says motor 1 whatever index is passed. Only for axis 3 does the
    // index count, shown one higher.
    const Case cases[] = {
        {0, 0, "Tuning Display - Tilt, motor 1", "Tilt Axis Rate"},
        {1, 0, "Tuning Display - Roll, motor 1", "Roll Axis Rate"},
        {2, 1, "Tuning Display - Pan, motor 1", "Pan Axis Rate"}, // the Navrix relays a driver's first motor
        {3, 0, "Tuning Display - Motor 1", "Motor 1 Axis Rate"},
        {3, 1, "Tuning Display - Motor 2", "Motor 2 Axis Rate"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TuningSubject::caption(c.axis, c.motor), QString::fromLatin1(c.caption));
        EXPECT_EQ(TuningSubject::legend(c.axis, c.motor, QStringLiteral("Axis Rate")),
                  QString::fromLatin1(c.rateLegend));
        // A legend that legend() can return must also be in the list from allLegends().
        EXPECT_TRUE(TuningSubject::allLegends(QStringLiteral("Axis Rate"))
                        .contains(QString::fromLatin1(c.rateLegend)));
    }
}

} // namespace
