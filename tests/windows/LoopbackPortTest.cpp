/*
 * Checks that the loopback port holds a device's synchronous answers back until the event loop
 * runs, and that it opens only under the number it was built with.
 */
#include "platform/LoopbackPort.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(LoopbackPort, answersArriveFromTheEventLoopNotInsideTheWrite) {
    LoopbackPort port(10);
    // A device that answers synchronously, as the built-in simulator does.
    port.setDeviceInput([&port](const QByteArray& bytes) { port.deliver(bytes + "!"); });
    int notified = 0;
    port.setDataArrived([&] { ++notified; });
    ASSERT_TRUE(port.open(10));
    ASSERT_TRUE(port.write("ab", 2));
    ASSERT_TRUE(port.write("c", 1));
    EXPECT_EQ(notified, 0);
    // Both writes are answered by now; one turn reports the five waiting bytes, "ab!" and "c!",
    // together.
    QCoreApplication::processEvents();
    EXPECT_EQ(notified, 1) << "one notification for everything waiting";
    char buffer[16] = {};
    ASSERT_EQ(port.read(buffer, sizeof buffer), 5);
    EXPECT_EQ(QByteArray(buffer, 5), QByteArray("ab!c!"));
}

TEST(LoopbackPort, onlyTheAttachedPortOpens) {
    LoopbackPort port(10);
    EXPECT_FALSE(port.open(3));
    EXPECT_FALSE(port.errorString().isEmpty());
    EXPECT_FALSE(port.write("x", 1)) << "not open";
    EXPECT_TRUE(port.open(10));
}

} // namespace
