#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <functional>
#include <vector>

class QWidget;

/// Tells when the frame a window manager draws around a window changes: its margins are known only once
/// the window has been shown and framed, and its size changes with the window's own layout.
class FrameWatch : public QObject {
    Q_OBJECT
public:
    enum class Change {
        Framed,          ///< the frame's margins are new: the window manager has framed the window
        Resized,         ///< the program changed the window's size
        ResizedBySystem, ///< the user or the window manager did
    };
    using Changed = std::function<void(QWidget* window, Change change)>;

    explicit FrameWatch(Changed changed, QObject* parent = nullptr);

    /// Watches the window until it is deleted; watching it again changes nothing.
    void watch(QWidget* window);

    /// What the frame adds around the window's client area; zero while the window has no frame.
    static QMargins margins(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Seen {
        QPointer<QWidget> window;
        QMargins margins;
        QSize frame;
    };
    void check(QWidget* window, bool bySystem);

    Changed m_changed;
    std::vector<Seen> m_seen;
};
