/*
 * Plays the user for window tests: each box or dialog is first recorded, then answered from the
 * front of the queue for its kind. An empty queue fails the test but does not stop it, so a
 * harmless answer is still returned. Hooks let a test act while a box is open, after a file is
 * chosen or when events are processed.
 */
#include "ScriptedPlatform.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

std::vector<ScriptedPlatform::Shown> ScriptedPlatform::boxes() const {
    std::vector<Shown> result;
    for (const Shown& s : m_shown)
        if (s.kind == Kind::MessageBox)
            result.push_back(s);
    return result;
}

MsgResult ScriptedPlatform::messageBox(const QString& text, const QString& title, MsgIcon icon,
                                       MsgButtons buttons) {
    m_shown.push_back({Kind::MessageBox, title, text, icon, buttons, {}, {}});
    // Runs before the answer is looked up, so the hook may still queue one. A box opened from
    // within the hook takes its answer ahead of this one.
    if (duringBox)
        duringBox();
    if (m_boxAnswers.empty()) {
        ADD_FAILURE() << "unscripted message box \"" << title.toStdString() << "\": " << text.toStdString();
        // With only an OK button the fallback is Ok; for other button sets it is No.
        return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::No;
    }
    const MsgResult answer = m_boxAnswers.front();
    m_boxAnswers.pop_front();
    return answer;
}

QString ScriptedPlatform::inputBox(const QString& prompt, const QString& title, const QString& proposed) {
    m_shown.push_back({Kind::InputBox, title, prompt, MsgIcon::None, MsgButtons::Ok, proposed, {}});
    if (m_inputAnswers.empty()) {
        ADD_FAILURE() << "unscripted input box \"" << title.toStdString() << "\": " << prompt.toStdString();
        // An empty string reads as Cancel.
        return {};
    }
    const QString answer = m_inputAnswers.front();
    m_inputAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPlatform::fileDialog(Kind kind, const FileDialogRequest& request) {
    m_shown.push_back({kind, request.title, request.filter, MsgIcon::None, MsgButtons::Ok, {}, request});
    if (m_fileAnswers.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << request.filter.toStdString();
        return std::nullopt;
    }
    auto answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    // Skipped when the dialog is cancelled. The answer has already left the queue, so a dialog
    // opened by the hook gets the next one.
    if (answer && whenFileChosen)
        whenFileChosen();
    return answer;
}

std::optional<QString> ScriptedPlatform::openFileDialog(const FileDialogRequest& request) {
    return fileDialog(Kind::OpenDialog, request);
}

std::optional<QString> ScriptedPlatform::saveFileDialog(const FileDialogRequest& request) {
    return fileDialog(Kind::SaveDialog, request);
}

void ScriptedPlatform::processEvents() {
    // The hook goes first, so events it posts can be handled by the call below.
    if (duringEvents)
        duringEvents();
    QCoreApplication::processEvents();
}
