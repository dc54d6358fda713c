// Faults the fuzz targets found, as a user meets them in the window set.
#include "TestFiles.h"
#include "WindowTest.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace {

class TuningFileFindingWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        main->SetDisplayVisible();
    }
    void click(const char* name) { control<QPushButton>(name).click(); }
    void load(const QString& name) {
        platform.answerFile(name);
        click("LoadTracecb");
    }
    void save(const QString& name) {
        platform.answerFile(name);
        click("SaveTracecb");
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

// The file the tuning file target found: gains of 1e308 loaded into Memory #1 and recalled were saved as
// "inf", which the next load read as 0.
TEST_F(TuningFileFindingWindow, recalledGainsFromAFileAreSavedAsTheyWereRead) {
    const QByteArray found = fileBytes(
        QStringLiteral(QMT_FUZZ_FINDINGS_DIR "/tuning/gain-beyond-a-hundredth-of-the-largest-double.qtf"));
    ASSERT_FALSE(found.isEmpty());
    ASSERT_TRUE(writeFile(path("found.qtf"), found));
    load(path("found.qtf"));
    click("MemReccb_0");
    save(path("saved.qtf"));

    const QList<QByteArray> gains = fileBytes(path("saved.qtf")).split('\n').value(1).split(',');
    ASSERT_EQ(gains.size(), 11);
    EXPECT_EQ(gains[2], QByteArray::number(1e308, 'f', 2)) << "P";
    EXPECT_EQ(gains[3], QByteArray::number(-1e308, 'f', 2)) << "I";

    // Loaded, recalled and saved again, the file stays as it is.
    load(path("saved.qtf"));
    click("MemReccb_0");
    save(path("again.qtf"));
    EXPECT_EQ(fileBytes(path("again.qtf")), fileBytes(path("saved.qtf")));
    EXPECT_TRUE(platform.boxes().empty());
}

} // namespace
