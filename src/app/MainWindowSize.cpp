#include "app/MainWindowSize.h"

#include "app/MainScrollArea.h"
#include "platform/Twips.h"

#include <QLayout>
#include <QMainWindow>
#include <algorithm>
#include <cmath>

MainWindowSize::MainWindowSize(QMainWindow& window, MainScrollArea& scrollArea, int widthTwips)
    : m_window(window), m_scrollArea(scrollArea), m_widthTwips(widthTwips) {}

void MainWindowSize::setWidthTwips(int twips) {
    // Every direct message sets the width; only a window that is not at it already needs the layout.
    if (twips == m_widthTwips && m_window.width() == shownWidth())
        return;
    m_widthTwips = twips;
    // Frames just hidden or shown still count in the layout's minimum until it is brought up to date.
    m_scrollArea.widget()->layout()->activate();
    m_scrollArea.updateGeometry();
    m_window.layout()->activate();
    m_window.resize(shownWidth(), m_window.height());
}

int MainWindowSize::designedWidth() const {
    return Twips::toPixels(m_widthTwips);
}

int MainWindowSize::shownWidth() const {
    return m_fittedWidth > 0 ? std::min(designedWidth(), m_fittedWidth) : designedWidth();
}

void MainWindowSize::fitWidth(int width) {
    m_fittedWidth = width < designedWidth() ? width : 0;
    m_window.resize(shownWidth(), m_window.height());
}

int MainWindowSize::narrowestWidth() {
    m_scrollArea.widget()->layout()->activate();
    // At a fractional scale the window can come back a pixel narrower than asked, its frame rounded to
    // whole display pixels: a pixel to spare keeps the content from scrolling across.
    const double ratio = m_window.devicePixelRatioF();
    const int spare = ratio == std::floor(ratio) ? 0 : 1;
    return std::max(m_scrollArea.narrowestWidth(), m_window.minimumSizeHint().width()) + spare;
}

int MainWindowSize::wholeHeight() {
    m_scrollArea.widget()->layout()->activate();
    m_scrollArea.updateGeometry();
    m_window.layout()->activate();
    return m_window.sizeHint().height(); // the menu bar and the scroll area, which asks for the whole content
}

void MainWindowSize::contentChanged() {
    // Grown or shrunk, the whole content shows; the arranger keeps the window on the screen.
    if (m_fittedHeight > 0 && !m_fitting && !m_scrollArea.scrolling() && m_window.height() != wholeHeight())
        m_window.resize(m_window.width(), wholeHeight());
}

void MainWindowSize::fitHeight(int height) {
    m_fittedHeight = height;
    if (m_fittedHeight <= 0 || m_fitting)
        return;
    m_fitting = true;
    const int whole = wholeHeight();
    const bool scrolling = whole > m_fittedHeight;
    m_scrollArea.setScrolling(scrolling);
    m_window.layout()->activate();
    m_window.resize(m_window.width(), scrolling ? m_fittedHeight : whole);
    m_fitting = false;
}
