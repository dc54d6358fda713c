/*
 * Checks that a save replaces the whole file and that a failed one leaves the folder as it was.
 * The content comes from a callback that fills a device and returns a Status, whose error must
 * reach the caller unchanged. The tests work in a temporary folder of their own; a derived fixture
 * takes away its write permission to reach the case where the file is written in place.
 */
#include "platform/SaveFile.h"
#include "AsUnprivilegedUser.h"
#include "QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    // The marker keeps a file that is missing apart from one that is empty.
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot open>";
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

std::function<Status(QIODevice&)> writing(const QByteArray& content) {
    // Copies the content, because the callback outlives the argument, which is often a temporary
    // made from a literal.
    return [content](QIODevice& device) {
        if (device.write(content) != content.size())
            return Status{device.errorString()};
        return Status{};
    };
}

// Writes part of its content, then gives up as a writer whose data ran out would.
Status failingHalfway(QIODevice& device) {
    device.write("*00112233");
    return {QStringLiteral("the data ran out")};
}

QStringList entriesOf(const QString& folder) {
    // Hidden and system entries are listed too, so that a leftover temporary file shows whatever
    // its name.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class SaveFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QTemporaryDir folder;
    // Declared after folder because its initialiser uses it.
    const QString path = folder.filePath(QStringLiteral("pan.qmt"));
};

TEST_F(SaveFile, newFileHoldsTheWrittenContent) {
    const Status saved = saveAtomically(path, writing("header\r\nline 0\r\n"));
    EXPECT_EQ(saved.error, QString());
    EXPECT_EQ(contentOf(path), QByteArray("header\r\nline 0\r\n"));
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("pan.qmt")});
}

TEST_F(SaveFile, existingFileIsReplacedEntirely) {
    // Longer than the new content, so that old bytes left behind it would show.
    writeFile(path, QByteArray(500, 'x'));
    EXPECT_TRUE(saveAtomically(path, writing("short")).ok());
    EXPECT_EQ(contentOf(path), QByteArray("short"));
}

TEST_F(SaveFile, failedWriteLeavesThePreviousFile) {
    writeFile(path, "the previous backup");
    const Status saved = saveAtomically(path, failingHalfway);
    EXPECT_EQ(saved.error, QStringLiteral("the data ran out"));
    EXPECT_EQ(contentOf(path), QByteArray("the previous backup"));
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("pan.qmt")})
        << "no temporary file is left";
}

TEST_F(SaveFile, failedWriteOfANewFileCreatesNothing) {
    EXPECT_FALSE(saveAtomically(path, failingHalfway).ok());
    EXPECT_EQ(entriesOf(folder.path()), QStringList());
}

TEST_F(SaveFile, folderThatDoesNotExistIsAnErrorAndCreatesNothing) {
    const QString missing = folder.filePath(QStringLiteral("missing"));
    bool writerCalled = false;
    const Status saved = saveAtomically(missing + QStringLiteral("/pan.qmt"), [&](QIODevice& device) {
        writerCalled = true;
        return writing("content")(device);
    });
    EXPECT_FALSE(saved.ok());
    EXPECT_FALSE(writerCalled);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(entriesOf(folder.path()), QStringList());
}

// A folder that takes no new files: a save file cannot be created beside the target. Each case runs as an
// unprivileged user, for whom the folder's permissions hold.
class SaveFileInReadOnlyFolder : public SaveFile {
protected:
    void makeFolderReadOnly() {
        // Read and execute let the folder be listed and its files opened, while adding, renaming
        // or removing entries needs write permission.
        ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        readOnly = true;
    }
    // Runs before the fixture's members are destroyed, so the permission is back when
    // QTemporaryDir removes the folder.
    void TearDown() override {
        if (readOnly) // so that the folder can be removed
            QFile::setPermissions(folder.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    bool readOnly = false;
};

TEST_F(SaveFileInReadOnlyFolder, existingFileIsWrittenInPlace) {
    if (ranAsUnprivilegedUser())
        return;
    // The file must exist before the folder is closed to new entries. Its 500 bytes against 11 new
    // ones show whether it is cut to length.
    writeFile(path, QByteArray(500, 'x'));
    makeFolderReadOnly();
    const Status saved = saveAtomically(path, writing("new content"));
    EXPECT_EQ(saved.error, QString());
    EXPECT_EQ(contentOf(path), QByteArray("new content"));
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("pan.qmt")});
}

TEST_F(SaveFileInReadOnlyFolder, newFileIsAnErrorAndCreatesNothing) {
    if (ranAsUnprivilegedUser())
        return;
    makeFolderReadOnly();
    // There is no file to write in place and none can be created, so the save has to fail.
    EXPECT_FALSE(saveAtomically(path, writing("content")).ok());
    EXPECT_EQ(entriesOf(folder.path()), QStringList());
}

} // namespace
