#pragma once

#include <QWidget>

/// A window that the user's close box only hides; the program closes it for good when it ends.
class HideOnCloseWindow : public QWidget {
    Q_OBJECT
public:
    explicit HideOnCloseWindow(QWidget* parent = nullptr) : QWidget(parent, Qt::Window) {}

    void closeForGood();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closingForGood = false;
};
