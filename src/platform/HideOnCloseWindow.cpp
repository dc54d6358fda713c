/*
 * closeEvent() hides the window unless closeForGood() has set the flag before close(), which runs
 * closeEvent() before returning.
 */
#include "platform/HideOnCloseWindow.h"

#include <QCloseEvent>

void HideOnCloseWindow::closeForGood() {
    m_closingForGood = true;
    close();
}

void HideOnCloseWindow::closeEvent(QCloseEvent* event) {
    if (m_closingForGood) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}
