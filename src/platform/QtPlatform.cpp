/*
 * Turns each request into a Qt dialog or a question to the application object, and the answer into
 * the types of Platform. The dialogs run their own event loop until the user answers, so timers
 * and ports go on working behind them. Opening and saving share runFileDialog(), which takes its
 * name filters from qtNameFilters().
 */
#include "platform/QtPlatform.h"

#include "platform/Twips.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>

// Off Windows, "Text (*.txt)|*.txt|All|*.*" gives "Text (*.txt)" and "All (*)".
QStringList qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Takes the parts in pairs; a last description without a pattern is dropped, and an empty
    // filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt separates patterns by blanks: "*.a;*.b" becomes "*.a *.b".
        const QString given = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        QString pattern = given;
#ifndef Q_OS_WIN
        // "*.*" means every file; here it would skip names without a dot.
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
#endif
        // Qt filters by the pattern in the trailing parentheses, so that is where the real one goes.
        QString description = parts[i];
        // Uses the pattern as given, before "*.*" became "*", so that "All (*.*)" is recognised
        // and does not end up with two pairs of parentheses.
        const QString shown = QLatin1Char('(') + given + QLatin1Char(')');
        if (description.endsWith(shown))
            description.chop(shown.size());
        else
            description += QLatin1Char(' ');
        filters << description + QLatin1Char('(') + pattern + QLatin1Char(')');
    }
    return filters;
}

MsgResult QtPlatform::messageBox(const QString& text, const QString& title, MsgIcon icon,
                                 MsgButtons buttons) {
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Closing the box without choosing counts as No.
        return box.exec() == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MsgResult::Ok;
}

QString QtPlatform::inputBox(const QString& prompt, const QString& title, const QString& proposed) {
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, proposed, &ok);
    // isEmpty() holds both for a cancel and for an empty text that was confirmed.
    return ok ? text : QString();
}

namespace {

std::optional<QString> runFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog;
    dialog.setAcceptMode(mode);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    const QStringList filters = qtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // The index counts from 1; one out of range leaves Qt's own selection.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(request.defaultExtension);
    // Set for opening only: a save must be able to name a file that does not exist yet.
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(request.pathMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt asks before overwriting unless told not to.
    if (!request.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace

std::optional<QString> QtPlatform::openFileDialog(const FileDialogRequest& request) {
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtPlatform::saveFileDialog(const FileDialogRequest& request) {
    return runFileDialog(request, QFileDialog::AcceptSave);
}

bool QtPlatform::shiftHeld() const {
    // Asks for the keys held at this moment; keyboardModifiers() would tell the state as of the
    // last event handled.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void QtPlatform::processEvents() {
    // Handlers run before this returns, so a caller's state may have changed by then.
    QCoreApplication::processEvents();
}

QRect QtPlatform::screenArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, an area of 1024 by 768 pixels is assumed and converted to twips like a
    // real one.
    return Twips::fromPixels(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
}
