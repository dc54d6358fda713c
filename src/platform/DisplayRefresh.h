#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <map>
#include <optional>
#include <vector>

class DirectPixels;
class QWidget;

/// A widget that writes its changed pixels into its window's picture itself at the refresh, without a
/// paint event of the toolkit: setting up a paint event costs far more than a value's few pixels.
class DirectRepaint {
public:
    virtual ~DirectRepaint() = default;
    /// Makes the changed pixels ready and returns the part of the widget they cover, in its own
    /// coordinates; an empty one when the toolkit must repaint it.
    virtual QRect prepareChanged() = 0;
    /// Writes the prepared pixels; nothing outside the pixels' region is written.
    virtual void writeChanged(DirectPixels& pixels) = 0;
    /// Asks the toolkit for a repaint of the changed part instead.
    virtual void markChanged() = 0;
};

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
    /// Shows a widget's changes at its window's next refresh; false when its window is not watched, so
    /// that the widget asks the toolkit as usual. At the refresh the widget writes its pixels itself where
    /// nothing lies over it and the window's picture takes pixels straight, and is repainted by the
    /// toolkit elsewhere.
    bool repaintSoon(QWidget* widget, DirectRepaint* direct);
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
            DirectRepaint* direct = nullptr; ///< the widget itself
        };
        std::vector<Waiting> waiting; ///< widgets whose repaint is due at it
    };
    /// A widget whose pixels are written straight into its window's picture.
    struct Direct {
        DirectRepaint* widget;
        QPoint at;  ///< the widget's top left corner in the window
        QRect area; ///< what shows of its changed part, in its coordinates
    };
    void holdUntilDue(Pace& pace);
    void paint(QWidget* window);
    /// Writes the widgets' pixels into the window's picture and shows them.
    void writeDirectly(QWidget* window);
    static std::optional<Direct> unobscured(const QWidget& widget, DirectRepaint& direct);

    static DisplayRefresh* s_current;
    std::map<QObject*, Pace> m_windows;
    std::vector<Pace::Waiting> m_due;
    std::vector<Direct> m_direct;
    bool m_painting = false;
};
