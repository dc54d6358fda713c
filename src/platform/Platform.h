#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// What every window asks of the system: boxes, input boxes, file dialogs, keys, the screen, the version.

enum class MsgIcon { None, Critical, Question, Exclamation };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };

/// What a file dialog is asked to do. The filter is "description|pattern|description|pattern".
struct FileDialogRequest {
    QString filter;
    int filterIndex = 1;
    QString defaultExtension;
    QString proposedName;
    bool overwritePrompt = false;
    bool pathMustExist = false;
    QString title; ///< Qt's own when empty
};

struct ProgramVersion {
    int major = QMT_VERSION_MAJOR;
    int minor = QMT_VERSION_MINOR;
    int revision = QMT_VERSION_REVISION;
};

/// The services every window uses: message boxes, dialogs, keyboard state, command line, pending events,
/// screen.
class Platform {
public:
    virtual ~Platform() = default;

    /// Modal message box (a QMessageBox); returns the button pressed.
    virtual MsgResult messageBox(const QString& text, const QString& title, MsgIcon icon,
                                 MsgButtons buttons) = 0;
    /// One-line input dialog (a QInputDialog); returns the typed text, or an empty text on cancel.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& proposed) = 0;
    /// The chosen full name, or nothing on cancel.
    virtual std::optional<QString> openFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFileDialog(const FileDialogRequest& request) = 0;

    virtual bool shiftHeld() const = 0;
    /// The file-name arguments as one text, enclosed in double quotes; empty when there are none.
    virtual QString commandLine() const = 0;
    /// Lets every waiting window, port and timer event run.
    virtual void processEvents() = 0;
    /// The screen's available area, without panels, in twips.
    virtual QRect screenArea() const = 0;
    virtual ProgramVersion version() const { return {}; }
};
