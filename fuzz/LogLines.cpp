#include "LogLines.h"

#include <QList>

namespace {

bool fieldCountFits(qsizetype fields) {
    // Direct and relayed lines, each with or without the three debug values.
    return fields == 17 || fields == 20 || fields == 12 || fields == 15;
}

} // namespace

QString logLinesProblem(const QByteArray& text, bool fieldsAsHeader) {
    if (!text.isEmpty() && !text.endsWith("\r\n"))
        return QStringLiteral("the log does not end with a whole line");
    const QList<QByteArray> lines = text.split('\n');
    // A converted capture's lines have the fields its header names; the window's log keeps the header of
    // its start while the link kind may change.
    const qsizetype headerFields = lines.isEmpty() ? 0 : lines[0].split(',').size();
    for (qsizetype n = 1; n + 1 < lines.size(); ++n) {
        const QByteArray& line = lines[n];
        const QList<QByteArray> fields = line.chopped(1).split(',');
        if (fieldsAsHeader && fields.size() != headerFields)
            return QStringLiteral("log line %1 has %2 fields, its header %3")
                .arg(n + 1)
                .arg(fields.size())
                .arg(headerFields);
        bool plain = line.endsWith('\r') && fieldCountFits(fields.size());
        // The debug window shows nothing until a direct message feeds it, and the log then carries
        // its three empty values.
        const qsizetype debugFrom =
            fields.size() == 15 || fields.size() == 20 ? fields.size() - 3 : fields.size();
        for (qsizetype f = 0; plain && f < fields.size(); ++f) {
            const QByteArray& field = fields[f];
            const bool axisName = f == 0 && (field == "Tilt" || field == "Roll" || field == "Pan");
            const bool noDebugValue = f >= debugFrom && field.isEmpty();
            bool number = !field.isEmpty();
            for (char c : field)
                number = number && ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '$' || c == '%' ||
                                    (c >= 'A' && c <= 'F'));
            plain = axisName || noDebugValue || number;
        }
        if (!plain)
            return QStringLiteral("log line %1 is not a line of values: %2")
                .arg(n + 1)
                .arg(QString::fromLatin1(line));
    }
    return {};
}
