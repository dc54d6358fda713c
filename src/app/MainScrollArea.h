#pragma once

#include <QScrollArea>
#include <functional>

/// Holds the main window's content, which scrolls only where the window may not be as tall as the
/// content. Its size hint is the content's whole size, so that wherever the content fits, the window is
/// sized and laid out as if there were no scroll area.
class MainScrollArea : public QScrollArea {
public:
    /// The content is the area's own; a change of its layout calls contentChanged.
    MainScrollArea(QWidget* content, std::function<void()> contentChanged, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The least width at which the content shows whole across with the scroll bar beside it.
    int narrowestWidth() const;
    /// Lets the content scroll up and down, or shows all of it without a scroll bar.
    void setScrolling(bool scrolling);
    bool scrolling() const { return m_scrolling; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_contentChanged;
    bool m_scrolling = false;
};
