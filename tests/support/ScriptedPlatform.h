#pragma once

#include "platform/Platform.h"

#include <QStringList>
#include <deque>
#include <vector>

/// The platform for window tests: records every box, input box and dialog shown and answers from
/// queues the test fills. Anything shown without a scripted answer fails the test.
class ScriptedPlatform : public Platform {
public:
    enum class Kind { MessageBox, InputBox, OpenDialog, SaveDialog };
    struct Shown {
        Kind kind;
        QString title; ///< box, input box or dialog title
        QString text;  ///< message text, input prompt, or the dialog's filter
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        QString proposed;         ///< input box proposed text
        FileDialogRequest dialog; ///< for file dialogs
    };

    /// The next message box is answered with this button.
    void answerBox(MsgResult result) { m_boxAnswers.push_back(result); }
    /// The next input box returns this text (empty means Cancel).
    void answerInput(const QString& text) { m_inputAnswers.push_back(text); }
    /// The next file dialog returns this name, or is cancelled with std::nullopt.
    void answerFile(std::optional<QString> name) { m_fileAnswers.push_back(std::move(name)); }

    const std::vector<Shown>& shown() const { return m_shown; }
    std::vector<Shown> boxes() const;
    void clearShown() { m_shown.clear(); }
    bool allAnswersUsed() const {
        return m_boxAnswers.empty() && m_inputAnswers.empty() && m_fileAnswers.empty();
    }

    void setShiftHeld(bool held) { m_shift = held; }
    void setCommandLine(const QString& text) { m_commandLine = text; }
    void setScreenSize(QSize twips) { m_screen = QRect(QPoint(0, 0), twips); }
    void setScreenArea(QRect twips) { m_screen = twips; }
    /// Runs while a message box is "open", as window and timer events may.
    std::function<void()> duringBox;
    /// Runs each time pending events are let run, as a click that waited for them would.
    std::function<void()> duringEvents;
    /// Runs as a file dialog closes with a name, before the window goes on to use it.
    std::function<void()> whenFileChosen;

    MsgResult messageBox(const QString& text, const QString& title, MsgIcon icon,
                         MsgButtons buttons) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& proposed) override;
    std::optional<QString> openFileDialog(const FileDialogRequest& request) override;
    std::optional<QString> saveFileDialog(const FileDialogRequest& request) override;
    bool shiftHeld() const override { return m_shift; }
    QString commandLine() const override { return m_commandLine; }
    void processEvents() override;
    QRect screenArea() const override { return m_screen; }

private:
    std::optional<QString> fileDialog(Kind kind, const FileDialogRequest& request);

    std::vector<Shown> m_shown;
    std::deque<MsgResult> m_boxAnswers;
    std::deque<QString> m_inputAnswers;
    std::deque<std::optional<QString>> m_fileAnswers;
    bool m_shift = false;
    QString m_commandLine;
    /// 1920 x 1200 pixels, where the windows stand as designed and the tuning window keeps its size.
    QRect m_screen{0, 0, 28800, 18000};
};
