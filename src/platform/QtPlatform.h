/*
 * Implements Platform for a running Qt application: a QApplication must exist before a dialog is
 * asked for, since each call builds its own widgets. The command line is the only state kept
 * between calls.
 */
#pragma once

#include "platform/Platform.h"

#include <QStringList>

/// The platform services through Qt's dialogs and application object.
class QtPlatform : public Platform {
public:
    // The text is returned by commandLine() unchanged, so it must arrive already quoted as
    // Platform describes.
    explicit QtPlatform(QString commandLine = {}) : m_commandLine(std::move(commandLine)) {}

    MsgResult messageBox(const QString& text, const QString& title, MsgIcon icon,
                         MsgButtons buttons) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& proposed) override;
    std::optional<QString> openFileDialog(const FileDialogRequest& request) override;
    std::optional<QString> saveFileDialog(const FileDialogRequest& request) override;
    bool shiftHeld() const override;
    QString commandLine() const override { return m_commandLine; }
    void processEvents() override;
    QRect screenArea() const override;

private:
    QString m_commandLine;
};

/// "desc|pattern|desc|pattern" as Qt's name filters ("desc (pattern)").
QStringList qtNameFilters(const QString& filter);
