#include "logging/LogNaming.h"

#include <QDir>

#include <algorithm>

namespace LogNaming {

QString designedName() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Temp\\Run0.csv");
#else
    return QDir::temp().filePath(QStringLiteral("Run0.csv"));
#endif
}

QString next(const QString& name) {
    // Only the file name is stepped: a folder such as /home/jo.smith must not change.
    const qsizetype fileName =
        std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/'))) + 1;
    const qsizetype point = name.indexOf(QLatin1Char('.'), fileName);
    // There must be a character of the file name before the point to step.
    if (point < fileName + 1)
        return name;
    QChar c = name[point - 1];
    if (c == QLatin1Char('9'))
        c = QChar(u'A' - 1);
    QString stepped = name;
    stepped[point - 1] = QChar(static_cast<char16_t>(c.unicode() + 1));
    return stepped;
}

QString withExtension(const QString& name) {
    return name.contains(QLatin1Char('.')) ? name : name + QLatin1String(".csv");
}

} // namespace LogNaming
