/*
 * Checks the serial port class against a pseudo-terminal: the port opens the slave side as port 10
 * while the test reads and writes the master. One test inspects the terminal settings the port has
 * made, and the other two send all 256 byte values, one direction each.
 */
#include "Harness.h"
#include "platform/QtSerialPort.h"

#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Covers the values a terminal not in raw mode would act on or alter, such as 0x03, 0x0D, 0x11 and
// 0x13.
QByteArray everyByteValue() {
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = char(i);
    return bytes;
}

class SerialLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        table.setDevice(10, pty.slavePath());
        port = std::make_unique<QtSerialPort>(table);
        ASSERT_TRUE(port->open(10)) << port->errorString().toStdString();
    }

    // Members are destroyed in reverse order, so the port goes before the table it was given and
    // the terminal it has open.
    PtyPair pty;
    PortTable table;
    std::unique_ptr<QtSerialPort> port;
};

TEST_F(SerialLine, isSetTo115200EightDataBitsNoParityOneStopBitNoHandshakingRaw) {
    // Settings belong to the terminal, not to a descriptor, so a second open sees what the port
    // has set.
    const int fd = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios line{};
    ASSERT_EQ(tcgetattr(fd, &line), 0);
    ::close(fd);
    EXPECT_EQ(cfgetospeed(&line), B115200);
    EXPECT_EQ(cfgetispeed(&line), B115200);
    // CSIZE is a mask of several bits, so the masked value is compared with CS8 rather than tested
    // for zero.
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(line.c_cflag & PARENB);
    EXPECT_FALSE(line.c_cflag & CSTOPB);
    EXPECT_FALSE(line.c_cflag & CRTSCTS) << "no hardware handshaking";
    EXPECT_FALSE(line.c_iflag & (IXON | IXOFF)) << "no software handshaking";
    EXPECT_FALSE(line.c_lflag & (ICANON | ECHO | ISIG)) << "no line editing, echo or signal characters";
    EXPECT_FALSE(line.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP)) << "input bytes are not changed";
    EXPECT_FALSE(line.c_oflag & OPOST) << "output bytes are not changed";
}

TEST_F(SerialLine, everyByteValueGoesOutUnchanged) {
    const QByteArray bytes = everyByteValue();
    ASSERT_TRUE(port->write(bytes.constData(), bytes.size()));
    // The bytes may arrive in several pieces, so reading goes on until 256 are in.
    const QByteArray heard = pty.readUntil([](const QByteArray& w) { return w.size() >= 256; }, kSlowStartMs);
    EXPECT_EQ(heard.toHex().toStdString(), bytes.toHex().toStdString());
}

TEST_F(SerialLine, everyByteValueComesInUnchanged) {
    const QByteArray bytes = everyByteValue();
    pty.write(bytes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return port->bytesAvailable() >= 256; }, kSlowStartMs))
        << port->bytesAvailable() << " bytes arrived";
    QByteArray received(256, '\0');
    ASSERT_EQ(port->read(received.data(), 256), 256);
    EXPECT_EQ(received.toHex().toStdString(), bytes.toHex().toStdString());
}

} // namespace
