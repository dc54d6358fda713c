#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <vector>

class QWidget;

/// Paints the windows at most at a display's refresh rate. Widgets take their new state at once and ask
/// for a repaint; this paints each window at most once per refresh interval, when the interval since its
/// last paint is up, so that telemetry at any rate costs at most one paint of the changed areas per
/// interval. A live value asks it directly, so that a new value costs neither a repaint request of the
/// toolkit nor a turn of the event loop of its own; the toolkit's own requests are held back the same way.
class DisplayRefresh : public QObject {
public:
    static constexpr int kIntervalMs = 50; /// 20 a second: a value is never more than about 50 ms behind

    explicit DisplayRefresh(QObject* parent = nullptr);
    ~DisplayRefresh() override;

    /// The one that paces the windows, if there is one.
    static DisplayRefresh* current() { return s_current; }

    /// Paces the repaints of a top-level window.
    void watch(QWidget* window);
    /// Repaints a widget of a watched window at the window's next refresh; false when its window is not
    /// watched, so that the widget asks the toolkit as usual.
    bool repaintSoon(QWidget* widget);
    /// The same, where the widget says at the refresh which part of it to repaint (by its update calls),
    /// so that a widget drawing many small pieces between two refreshes asks only once.
    bool repaintSoon(QWidget* widget, std::function<void()> markChanged);
    /// Repaints a widget at once, as a long operation does before it starts, whatever the pace.
    static void repaintNow(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pace {
        QElapsedTimer sincePaint;
        QTimer* held = nullptr; ///< runs while the window waits for its next paint
        struct Waiting {
            QPointer<QWidget> widget;
            std::function<void()> markChanged; ///< empty: the whole widget
        };
        std::vector<Waiting> waiting; ///< widgets whose repaint is due at it
    };
    void holdUntilDue(Pace& pace);
    void paint(QWidget* window);

    static DisplayRefresh* s_current;
    std::map<QObject*, Pace> m_windows;
    std::vector<Pace::Waiting> m_due;
    bool m_painting = false;
};
