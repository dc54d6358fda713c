#include "SimulatorWindowSet.h"

namespace {

class LiveLink : public SimulatorWindowSet {
protected:
    /// The quality label read once per quality tick for the given time.
    QStringList qualityReadings(int ms) {
        QStringList readings;
        auto* label = main->findChild<QLabel*>(QStringLiteral("CommsQualitylb"));
        for (int t = 0; t < ms; t += 500) {
            QTest::qWait(500);
            readings << label->text();
        }
        return readings;
    }

    static int percent(const QString& text) { return QString(text).remove(QLatin1Char('%')).toInt(); }
};

TEST_F(LiveLink, fullRateTelemetryShowsAFullLink) {
    startWith({});
    QTest::qWait(700); // let the stream settle into whole quality windows
    const QStringList readings = qualityReadings(3000);
    EXPECT_GE(readings.count(QStringLiteral("100%")), 4) << readings.join(' ').toStdString();
    EXPECT_TRUE(main->commsLink().GetCommsGood());
}

TEST_F(LiveLink, everyTenthFrameCorruptShowsAboutNinetyPercent) {
    startWith({QStringLiteral("--corrupt-every"), QStringLiteral("10")});
    QTest::qWait(700);
    const QStringList readings = qualityReadings(3000);
    int near = 0;
    for (const QString& r : readings)
        if (percent(r) >= 86 && percent(r) <= 94)
            ++near;
    EXPECT_GE(near, 4) << readings.join(' ').toStdString();
}

class CountingListener : public CommsLossListener {
public:
    void PutCommsJustWentBad() override { ++calls; }
    int calls = 0;
};

TEST_F(LiveLink, telemetryThatStopsIsReportedLostOnce) {
    startWith({QStringLiteral("--stop-after"), QStringLiteral("1")});
    CountingListener listener;
    main->commsLink().setCommsLossListener(&listener);
    QTest::qWait(800);
    EXPECT_TRUE(main->commsLink().GetCommsGood());
    QTest::qWait(2500);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(main->commsLink().GetCommsGood());
    EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("CommsQualitylb"))->text(), QStringLiteral("0%"));
}

} // namespace
