/*
 * Sizes the area by its content's own hints, so that a surrounding layout can show it whole. The
 * flag changed by setScrolling makes those hints allow for a scroll bar and a lower height. The
 * event filter renews them when the content's layout changes, then calls back.
 */
#include "app/MainScrollArea.h"

#include <QEvent>
#include <QScrollBar>

MainScrollArea::MainScrollArea(QWidget* content, std::function<void()> contentChanged, QWidget* parent)
    : QScrollArea(parent), m_contentChanged(std::move(contentChanged)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
    content->installEventFilter(this);
}

QSize MainScrollArea::sizeHint() const {
    // Unlike QScrollArea's, never bounded: the window asks for the whole content.
    QSize size = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    // Content 400 wide with a bar of 15 asks for 415, so the bar takes no width from it.
    if (m_scrolling)
        size.rwidth() += verticalScrollBar()->sizeHint().width();
    return size;
}

QSize MainScrollArea::minimumSizeHint() const {
    if (m_scrolling)
        return QScrollArea::minimumSizeHint();
    return widget()->minimumSizeHint();
}

int MainScrollArea::narrowestWidth() const {
    return widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}

void MainScrollArea::setScrolling(bool scrolling) {
    if (scrolling == m_scrolling)
        return;
    m_scrolling = scrolling;
    setVerticalScrollBarPolicy(scrolling ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Both hints depend on the flag, so the parent layout must ask for them again.
    updateGeometry();
}

bool MainScrollArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest && m_contentChanged) {
        const bool handled = QScrollArea::eventFilter(watched, event);
        // Must precede the callback, which may measure the window by these hints.
        updateGeometry();
        m_contentChanged();
        return handled;
    }
    return QScrollArea::eventFilter(watched, event);
}
