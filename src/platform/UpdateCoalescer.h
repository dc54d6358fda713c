#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

/// A widget whose changes are shown at the next display refresh rather than at each change.
class CoalescedWidget {
public:
    virtual ~CoalescedWidget() = default;
    /// Calls QWidget::update() for what changed since the last refresh.
    virtual void showChanges() = 0;
};

/// Gathers the changes of live widgets and asks Qt to repaint them at most once per refresh interval, so
/// that telemetry at any rate costs one QWidget::update() per changed widget per interval. Idle, it
/// runs no timer.
class UpdateCoalescer : public QObject {
public:
    static constexpr int kIntervalMs = 50; ///< 20 a second: a change is on screen about 50 ms after it

    /// The one of this application, made on first use and owned by the QCoreApplication.
    static UpdateCoalescer& shared();

    /// Calls widget->showChanges() at the next refresh. A widget asks once until it has been called.
    void showSoon(QWidget* widget, CoalescedWidget* changes);

private:
    explicit UpdateCoalescer(QObject* parent);
    void refresh();

    struct Due {
        QPointer<QWidget> widget;
        CoalescedWidget* changes = nullptr; ///< the widget itself
    };
    QTimer m_timer;
    std::vector<Due> m_due;
    std::vector<Due> m_refreshing; ///< kept with its room between refreshes
};
