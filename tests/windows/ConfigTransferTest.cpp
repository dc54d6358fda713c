/*
 * Checks the exchange of configuration data with the driver, byte by byte on the wire. A button
 * sends a request through the port and starts a one-second timeout; a memory response fed to the
 * port fills the image, the record and the labels and stops the timeout. On a direct link a
 * transfer covers both motor blocks of 30 entries, while on a Navrix link it covers the first
 * block and names the selected axis. Since takeWritten also empties the port, the tests call it
 * beforehand to drop earlier traffic.
 */
#include "transactions/ConfigTransfer.h"
#include "ConfigWindowTest.h"

namespace {

using ConfigReadWrite = ConfigWindowTest;

TEST_F(ConfigReadWrite, readRequestDirectThenTimesOutAfterOneSecond) {
    port.takeWritten();
    control<QPushButton>("ReadConfigcb").click();
    // The second byte is the number of bytes after the first, and the last is the sum of those
    // between: 03 + 70 = 73.
    EXPECT_EQ(port.takeWritten(), hexBytes("5a037073"));
    EXPECT_EQ(status(), QStringLiteral("Reading ..."));
    // Stopping one millisecond short and then adding it pins the timeout at exactly 1000 ms.
    clock.advance(999);
    EXPECT_EQ(status(), QStringLiteral("Reading ..."));
    clock.advance(1);
    EXPECT_EQ(status(), QStringLiteral(" Timed out"));
    EXPECT_FALSE(main->state().GainsHaveBeenLoaded);

    // A response after the timeout still loads.
    port.feed(memoryResponse(driverMemory()));
    EXPECT_EQ(status(), QStringLiteral("OK"));
    EXPECT_TRUE(main->state().GainsHaveBeenLoaded);
    EXPECT_EQ(shown("PTermtb", 0), QStringLiteral("150"));
    clock.advance(2000);
    EXPECT_EQ(status(), QStringLiteral("OK")) << "the response stopped the timeout";
}

// At 1200 ms the first request is long overdue, but the second is just 600 ms old, so its timeout
// must have replaced the first. The last 400 ms complete its own second.
TEST_F(ConfigReadWrite, aSecondRequestGetsItsOwnFullSecond) {
    control<QPushButton>("ReadConfigcb").click();
    clock.advance(600);
    control<QPushButton>("ReadConfigcb").click();
    clock.advance(600);
    EXPECT_EQ(status(), QStringLiteral("Reading ..."));
    clock.advance(400);
    EXPECT_EQ(status(), QStringLiteral(" Timed out"));
}

TEST_F(ConfigReadWrite, relayedReadAddressesTheSelectedAxis) {
    port.takeWritten();
    telemetryArrives(true);
    control<QPushButton>("QMTAxisSelcb_1").click();
    // Drops whatever choosing the axis has sent, so that the next bytes come from the read button
    // alone.
    port.takeWritten();
    control<QPushButton>("ReadConfigcb").click();
    // The check byte keeps the low eight bits of the sum: 04 + 82 + 81 = 107 in hex, sent as 07.
    EXPECT_EQ(port.takeWritten(), hexBytes("5a04828107"));
}

TEST_F(ConfigReadWrite, directResponseFillsBothBlocksShowsThemAndClearsModified) {
    // The mark and the tick are set to the opposite of what the response should leave, so their
    // final state must come from the response.
    main->SetDataModified(true);
    reverse(0).setChecked(true);
    const auto memory = driverMemory();
    port.feed(memoryResponse(memory));

    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(image()[static_cast<std::size_t>(i)], memory[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(image()[60], 255) << "the checksum entry is not received";
    EXPECT_EQ(shown("Freqtb", 0), QStringLiteral("10.0"));
    EXPECT_EQ(shown("Powertb", 0), QStringLiteral("5.5"));
    EXPECT_EQ(shown("PTermtb", 1), QStringLiteral("125"));
    EXPECT_EQ(shown("Axistb", 1), QStringLiteral("Roll"));
    EXPECT_EQ(shown("FPTrimtb", 0), QStringLiteral("90"));
    EXPECT_FALSE(reverse(0).isChecked());
    // Motor 2's axis byte is 129: 128 for reversed plus 1 for Roll.
    EXPECT_TRUE(reverse(1).isChecked());
    EXPECT_FALSE(main->GetDataModified());
    EXPECT_EQ(writeColour(), Colours::kLightGrey);
    EXPECT_EQ(status(), QStringLiteral("OK"));
    EXPECT_TRUE(main->state().GainsHaveBeenLoaded);
}

// The kind of response, not the kind of link, decides how much is filled, so the second block is
// not dropped here.
TEST_F(ConfigReadWrite, directResponseOverTheNavrixLinkStillFillsBothBlocks) {
    telemetryArrives(true);
    const auto memory = driverMemory();
    port.feed(memoryResponse(memory));
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(image()[static_cast<std::size_t>(i)], memory[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(shown("PTermtb", 1), QStringLiteral("125"));
    EXPECT_EQ(status(), QStringLiteral("OK"));
}

TEST_F(ConfigReadWrite, telemetryWithAWrongCheckIsNotDecoded) {
    QByteArray frame = directTelemetry({.minor = 9, .major = 3});
    // The last byte is the check. Adding 1 spoils it while the telemetry data stays valid.
    frame[frame.size() - 1] = char(frame[frame.size() - 1] + 1);
    port.feed(frame);
    EXPECT_EQ(control<QLabel>("Versiontb").text(), QStringLiteral("-"));
    EXPECT_EQ(labelText("AxisRatetb_0"), QStringLiteral("-"));
}

TEST_F(ConfigReadWrite, unknownTypeIsCountedGoodAndOtherwiseIgnored) {
    QByteArray frames;
    for (int i = 0; i < 50; ++i)
        frames += typedFrame(125, QByteArray(60, '\x33'));
    port.feed(frames);
    clock.advance(500);
    EXPECT_EQ(control<QLabel>("CommsQualitylb").text(), QStringLiteral("100%"));
    EXPECT_EQ(image(), startupImage());
    EXPECT_EQ(labelText("AxisRatetb_0"), QStringLiteral("-"));
}

TEST_F(ConfigReadWrite, relayedResponseFillsTheFirstBlockAndShowsTheVersion) {
    // Fills both blocks first, so that the relayed response can be seen to replace motor 1's 14
    // poles and leave motor 2's.
    port.feed(memoryResponse(driverMemory()));
    QByteArray payload(32, '\0');
    payload[18] = 28; // poles
    payload[30] = 5;  // firmware minor
    payload[31] = 1;  // firmware major
    port.feed(typedFrame(137, payload));

    EXPECT_EQ(image()[18], 28);
    EXPECT_EQ(image()[30 + 18], 14) << "motor 2's block keeps its contents";
    EXPECT_EQ(shown("Polestb", 0), QStringLiteral("28"));
    EXPECT_EQ(shown("Polestb", 1), QStringLiteral("14"));
    // The minor number is padded to two digits: major 1 and minor 5 give 1.05.
    EXPECT_EQ(control<QLabel>("Versiontb").text(), QStringLiteral("1.05"));
    EXPECT_EQ(status(), QStringLiteral("OK"));
}

TEST_F(ConfigReadWrite, writePacksTheRecordAndSendsBothBlocks) {
    port.feed(memoryResponse(driverMemory()));
    port.takeWritten();
    platform.answerInput(QStringLiteral("-2550"));
    click("PTermtb", 1);
    reverse(0).click();
    control<QPushButton>("WriteConfigcb").click();

    const QByteArray wire = port.takeWritten();
    // Three leading bytes, 60 entries and the check byte make 64.
    ASSERT_EQ(wire.size(), 64);
    EXPECT_EQ(wire.left(3), hexBytes("5a3f71"));
    auto at = [&](int entry) { return static_cast<unsigned char>(wire[3 + entry]); };
    // P is stored as a share of 128, low byte first, in two's complement. -2550 % gives -3264,
    // which is 62272 as an unsigned 16-bit number: 243 * 256 + 64.
    EXPECT_EQ(at(30 + 8), 64);
    EXPECT_EQ(at(30 + 9), 243);
    EXPECT_EQ(at(16), 128) << "motor 1 now reversed, on Tilt";
    int sum = 0;
    // The sum leaves out the start byte and the check byte itself.
    for (qsizetype i = 1; i < 63; ++i)
        sum += static_cast<unsigned char>(wire[i]);
    EXPECT_EQ(static_cast<unsigned char>(wire[63]), sum % 256);
    EXPECT_EQ(status(), QStringLiteral("Writing ..."));
    EXPECT_TRUE(main->GetDataModified()) << "sending a write does not clear the modified mark";
    clock.advance(1000);
    EXPECT_EQ(status(), QStringLiteral(" Timed out"));
}

TEST_F(ConfigReadWrite, relayedWriteSendsTheFirstBlockToTheSelectedAxis) {
    port.feed(memoryResponse(driverMemory()));
    port.takeWritten();
    telemetryArrives(true);
    control<QPushButton>("QMTAxisSelcb_2").click();
    port.takeWritten();
    main->configTransfer().SendConfigWrite();
    const QByteArray wire = port.takeWritten();
    // Four leading bytes, one block of 30 entries and the check byte make 35.
    ASSERT_EQ(wire.size(), 35);
    EXPECT_EQ(wire.left(4), hexBytes("5a228285"));
    int sum = 0;
    for (qsizetype i = 1; i < 34; ++i)
        sum += static_cast<unsigned char>(wire[i]);
    EXPECT_EQ(static_cast<unsigned char>(wire[34]), sum % 256);
    // Nothing was edited, so the block must equal what the driver sent: unpacking into the record
    // and packing again loses nothing.
    EXPECT_EQ(wire.mid(4, 30), memoryResponse(driverMemory()).mid(3, 30));
}

TEST_F(ConfigReadWrite, readEditWriteAndReadAgainBringsTheNewPBack) {
    // The driver of this test keeps what it is written and answers reads and writes with its memory.
    std::array<int, 60> driver = driverMemory();
    auto answer = [&] { port.feed(memoryResponse(driver)); };

    port.takeWritten();
    control<QPushButton>("ReadConfigcb").click();
    ASSERT_EQ(port.takeWritten(), hexBytes("5a037073"));
    answer();
    EXPECT_EQ(shown("PTermtb", 0), QStringLiteral("150"));

    platform.answerInput(QStringLiteral("175"));
    click("PTermtb", 0);
    EXPECT_EQ(writeColour(), Colours::kGreen);
    control<QPushButton>("WriteConfigcb").click();
    const QByteArray write = port.takeWritten();
    ASSERT_EQ(write.size(), 64);
    // The entries start after three leading bytes. The driver takes over what was sent, so the
    // later read returns the edited values.
    for (int i = 0; i < 60; ++i)
        driver[static_cast<std::size_t>(i)] = static_cast<unsigned char>(write[3 + i]);
    EXPECT_EQ(driver[8], 224) << "175 % of 128";
    // 224 fits in the low byte, so entry 9 stays 0 and entry 8 is the one entry that may differ.
    for (int i = 0; i < 60; ++i)
        if (i != 8)
            EXPECT_EQ(driver[static_cast<std::size_t>(i)], driverMemory()[static_cast<std::size_t>(i)]) << i;
    answer();
    EXPECT_EQ(status(), QStringLiteral("OK"));

    main->PutP(100.0f, 0); // something else in the record, so the next read must restore it
    control<QPushButton>("ReadConfigcb").click();
    answer();
    EXPECT_EQ(shown("PTermtb", 0), QStringLiteral("175"));
    EXPECT_EQ(main->GetP(0), 175.0f);
    EXPECT_FALSE(main->GetDataModified());
    EXPECT_EQ(writeColour(), Colours::kLightGrey);
}

} // namespace
