#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <map>

class QWidget;

/// Paints the windows at most at a display's refresh rate. Labels take their new text at once, and the
/// toolkit gathers what they change into one repaint request per window; this holds a request that comes
/// sooner than one refresh interval after the window's last paint and lets it run when the interval is
/// up, so that telemetry at any rate costs at most one paint of the changed areas per interval.
class DisplayRefresh : public QObject {
public:
    static constexpr int kIntervalMs = 40;

    explicit DisplayRefresh(QObject* parent = nullptr) : QObject(parent) {}

    /// Paces the repaints of a top-level window.
    void watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pace {
        QElapsedTimer sincePaint;
        QTimer* held = nullptr; ///< runs while a request waits for its turn
    };
    std::map<QObject*, Pace> m_windows;
};
