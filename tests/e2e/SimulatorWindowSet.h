#pragma once

#include "Harness.h"
#include "RecordingPort.h"
#include "ScriptedPlatform.h"
#include "app/MainEntry.h"
#include "link/CommsLink.h"
#include "platform/QtSerialPort.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

/// The window set in this process on the real serial port, port 10 on a simulator process's
/// pseudo-terminal, with every byte the tool writes kept.
class SimulatorWindowSet : public ::testing::Test {
protected:
    void startWith(const QStringList& simArguments) {
        QString pty;
        sim = startSimulator(simArguments, &pty);
        ASSERT_TRUE(sim->started());
        ASSERT_TRUE(pty.startsWith(QStringLiteral("/dev/"))) << pty.toStdString();
        table.setDevice(10, pty);
        serial = std::make_unique<QtSerialPort>(table);
        port = std::make_unique<RecordingPort>(*serial);
        main = std::make_unique<MainEntry>(platform, *port, table);
        ASSERT_TRUE(main->commsLink().PortReady());
    }
    void TearDown() override {
        main.reset();
        port.reset();
        serial.reset();
        sim.reset();
    }

    /// Lets events run until the condition holds or the time is up.
    static bool waitFor(const std::function<bool()>& condition, int ms) {
        return QTest::qWaitFor(condition, ms);
    }
    QString label(const char* name) const {
        return main->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    ScriptedPlatform platform;
    PortTable table;
    std::unique_ptr<ChildProcess> sim;
    std::unique_ptr<QtSerialPort> serial;
    std::unique_ptr<RecordingPort> port;
    std::unique_ptr<MainEntry> main;
};
