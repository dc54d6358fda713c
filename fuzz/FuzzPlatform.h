#pragma once

#include "platform/Platform.h"

#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>

/// The platform for the fuzz drivers: every box, input box and dialog is answered at once, never fails and
/// never waits. Yes or No and the text typed come from answer bits the input chose; a file dialog returns
/// the name queued for it, or is cancelled when none is.
class FuzzPlatform : public Platform {
public:
    /// The answers of the following boxes, one bit each (set: Yes), used in turn and then again.
    void setAnswerBits(std::uint32_t bits, int count);
    /// The next file dialog returns this name.
    void queueFileAnswer(const QString& name) { m_fileAnswers.push_back(name); }
    void clearFileAnswers() { m_fileAnswers.clear(); }
    void setShiftHeld(bool held) { m_shift = held; }
    int boxesShown() const { return m_boxes; }
    /// Runs while a box or dialog is "open" and whenever events are let run, as the port's receive event
    /// may.
    std::function<void()> duringBoxOrEvents;

    MsgResult messageBox(const QString& text, const QString& title, MsgIcon icon,
                         MsgButtons buttons) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& proposed) override;
    std::optional<QString> openFileDialog(const FileDialogRequest& request) override;
    std::optional<QString> saveFileDialog(const FileDialogRequest& request) override;
    bool shiftHeld() const override { return m_shift; }
    QString commandLine() const override { return {}; }
    void processEvents() override;
    /// 2560 x 1600 pixels: the working windows then stand as designed whether the main window shows one
    /// motor or two, instead of the tuning window being resized and drawn again at every change.
    QRect screenArea() const override { return {0, 0, 38400, 24000}; }

private:
    bool nextBit();
    std::optional<QString> fileAnswer();
    void shown();

    std::uint32_t m_bits = 0;
    int m_bitCount = 1;
    int m_nextBit = 0;
    int m_boxes = 0;
    bool m_shift = false;
    std::deque<QString> m_fileAnswers;
};
