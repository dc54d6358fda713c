/*
 * Creates the application on the first call and returns that same object on later ones, with a
 * handler that filters what Qt writes to stderr.
 */
#include "FuzzApp.h"

#include <QApplication>
#include <QSet>
#include <QStyleFactory>
#include <cstdio>

namespace {

void onceEach(QtMsgType type, const QMessageLogContext&, const QString& message) {
    static QSet<QString> seen;
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(message));
        std::abort();
    }
    // The offscreen platform cannot honour window hints; that is expected.
    if (message.contains(QLatin1String("propagateSizeHints")) || seen.contains(message))
        return;
    seen.insert(message);
    std::fprintf(stderr, "Qt message (shown once): %s\n", qPrintable(message));
}

} // namespace

QApplication& startFuzzApplication() {
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "qmt-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Handler and variable come before the constructor, which selects the platform and may
        // already log.
        qInstallMessageHandler(onceEach);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        return a;
    }();
    return *app;
}
