#pragma once

#include "logging/DebugValues.h"

#include <QWidget>
#include <array>
#include <functional>

class LiveValueLabel;
class QGroupBox;
class QLabel;

/// The debug window: shows the three debug values the driver sends for its debug identifier, with their
/// titles, and hands them to the telemetry log. Its close box discards it.
class DebugDisp : public QWidget {
    Q_OBJECT
public:
    /// closed runs when the window has been closed, so that its owner can let it go.
    explicit DebugDisp(std::function<void()> closed = {}, QWidget* parent = nullptr);

    /// Decodes one debug section: the titles only when the identifier changes, the values every time.
    void PutDebugData(int id, int b39, int b40, int b41, int b42, int b43, int b44);
    /// True while the window is visible: the log carries the debug columns only then.
    bool GetLogDebugData() const { return isVisible(); }
    /// The three titles as shown, joined by ",".
    QString GetDebugTitles() const;
    /// The three values as shown, joined by ",".
    QString GetDebugStrToLog() const;

    int LastDebugID() const { return m_values.lastDebugID(); }

    std::array<QGroupBox*, 4> Titlefr{};
    std::array<LiveValueLabel*, 3> Debugtb{};
    QLabel* DebugIDtb = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_closed;
    DebugValues m_values;
};
