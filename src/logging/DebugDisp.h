#pragma once

#include <QWidget>

/// The debug window: shows the three debug values the driver sends for its debug identifier.
class DebugDisp : public QWidget {
    Q_OBJECT
public:
    explicit DebugDisp(QWidget* parent = nullptr);

    void PutDebugData(int id, int b39, int b40, int b41, int b42, int b43, int b44);
    /// True while the window is visible: the log carries the debug columns only then.
    bool GetLogDebugData() const { return isVisible(); }
};
