/*
 * Finds a backup name whose extension contradicts the link kind, .qmt through the Navrix or .qms
 * on a direct link, and returns the message for the user; case is ignored, so FILE.QMT is judged
 * like FILE.qmt.
 */
#include "cli/OutputFile.h"

namespace OutputFile {

QString backupKindMismatch(const QString& path, bool viaNavrix) {
    const bool twoAxis = path.endsWith(QLatin1String(".qmt"), Qt::CaseInsensitive);
    const bool singleAxis = path.endsWith(QLatin1String(".qms"), Qt::CaseInsensitive);
    if (viaNavrix && twoAxis)
        return QStringLiteral(
                   "%1: a .qmt file holds two motors; through the Navrix the file is a single-axis "
                   ".qms file")
            .arg(path);
    if (!viaNavrix && singleAxis)
        return QStringLiteral("%1: a .qms file holds one motor of a Navrix link; a direct link saves a "
                              "two-axis .qmt file")
            .arg(path);
    return {};
}

} // namespace OutputFile
