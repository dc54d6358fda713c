#include "SimulatorWindowSet.h"

#include <QElapsedTimer>
#include <algorithm>

namespace {

class LiveLink : public SimulatorWindowSet {
protected:
    static constexpr int kTickMs = 500; // the tool's quality and link-watch ticks
    static constexpr int kTicksWatched = 6;

    struct Reading {
        QString text;
        qint64 atMs;
    };

    /// The quality label's texts as they change, each with the time it appeared, from its first change
    /// (the first quality tick) until the sixth tick after it has been shown for a tick; the last entry
    /// marks the end.
    QList<Reading> followQuality() {
        auto* label = main->findChild<QLabel*>(QStringLiteral("CommsQualitylb"));
        const QString blank = label->text();
        QList<Reading> readings;
        QElapsedTimer clock;
        clock.start();
        const std::optional<int> changes = countAfterFirst(
            [&](int ms) {
                QTest::qWait(ms);
                if (label->text() != (readings.isEmpty() ? blank : readings.back().text))
                    readings.append({label->text(), clock.elapsed()});
                return static_cast<int>(readings.size());
            },
            kSlowStartMs, (kTicksWatched + 1) * kTickMs);
        if (changes)
            readings.append({QString(), clock.elapsed()});
        return readings;
    }

    /// How many of the watched ticks left the label on a text that passes the check. The first change is
    /// not counted: its window may have begun before the stream did.
    static int ticksShowing(const QList<Reading>& readings,
                            const std::function<bool(const QString&)>& passes) {
        if (readings.size() < 2)
            return 0;
        const qint64 from = readings.front().atMs + kTickMs;
        qint64 shownMs = 0;
        for (qsizetype i = 0; i + 1 < readings.size(); ++i) {
            const qint64 begin = std::max(readings[i].atMs, from);
            if (passes(readings[i].text) && readings[i + 1].atMs > begin)
                shownMs += readings[i + 1].atMs - begin;
        }
        return static_cast<int>((shownMs + kTickMs / 2) / kTickMs);
    }

    static QString describe(const QList<Reading>& readings) {
        QStringList parts;
        for (const Reading& r : readings)
            parts << (r.text.isEmpty() ? QStringLiteral("end") : r.text) + QLatin1Char('@') +
                         QString::number(r.atMs);
        return parts.join(QLatin1Char(' '));
    }

    static int percent(const QString& text) { return QString(text).remove(QLatin1Char('%')).toInt(); }
};

TEST_F(LiveLink, fullRateTelemetryShowsAFullLink) {
    startWith({});
    const QList<Reading> readings = followQuality();
    ASSERT_FALSE(readings.isEmpty()) << "the quality label never changed";
    const auto full = [](const QString& t) { return t == QLatin1String("100%"); };
    EXPECT_GE(ticksShowing(readings, full), 4) << describe(readings).toStdString();
    EXPECT_TRUE(main->commsLink().GetCommsGood());
}

TEST_F(LiveLink, everyTenthFrameCorruptShowsAboutNinetyPercent) {
    startWith({QStringLiteral("--corrupt-every"), QStringLiteral("10")});
    const QList<Reading> readings = followQuality();
    ASSERT_FALSE(readings.isEmpty()) << "the quality label never changed";
    const auto nearNinety = [](const QString& t) { return percent(t) >= 86 && percent(t) <= 94; };
    EXPECT_GE(ticksShowing(readings, nearNinety), 4) << describe(readings).toStdString();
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
    ASSERT_TRUE(waitFor([&] { return main->commsLink().GetCommsGood(); }, kSlowStartMs))
        << "no telemetry arrived";
    EXPECT_EQ(listener.calls, 0);
    ASSERT_TRUE(waitFor([&] { return listener.calls > 0; }, kSlowStartMs)) << "the loss was never reported";
    // Three more link ticks find the link still silent, and none of them reports it again.
    QTest::qWait(3 * kTickMs);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(main->commsLink().GetCommsGood());
    EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("CommsQualitylb"))->text(), QStringLiteral("0%"));
}

} // namespace
