/*
 * Judges from a file's name and what is on disk whether a command should write to it. The answer
 * is a message ready to show, or an empty string when there is no objection; no file is opened or
 * changed.
 */
#include "cli/OutputFile.h"

#include <QFile>
#include <sys/stat.h>

namespace OutputFile {
namespace {

// Device and inode together identify a file, so another spelling, a symbolic link or a hard link
// is recognised. A path that cannot be looked up counts as a different file.
bool sameFile(const struct stat& a, const QString& path) {
    struct stat b {};
    return ::stat(QFile::encodeName(path).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

} // namespace

QString refusal(const QString& path, const QStringList& inputs) {
    struct stat output {};
    // Following links, as the write would: a link to a device is a device.
    if (::stat(QFile::encodeName(path).constData(), &output) != 0)
        return {}; // a new name, or one that the write itself will find wrong
    // This turns down /dev/null as well as a folder.
    if (!S_ISREG(output.st_mode))
        return QStringLiteral("-o %1 is not a regular file; the output is a file of its own").arg(path);
    for (const QString& input : inputs)
        if (sameFile(output, input))
            return QStringLiteral("-o %1 is the same file as %2; the output is a file of its own")
                .arg(path, input);
    return {};
}

QString backupKindMismatch(const QString& path, bool viaNavrix) {
    // Only the name counts, in any case: through the Navrix "a.QMT" is refused and "a.qms" suits,
    // while "a.bak" passes on both kinds of link.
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
