/*
 * Builds the About window in its constructor and wires its two buttons; the bootloader restart
 * itself is a callback from the creator, so the dialog knows nothing of the serial link.
 */
#include "app/frmAbout.h"

#include "app/ProductPicture.h"
#include "platform/Controls.h"
#include "platform/Platform.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

frmAbout::frmAbout(std::function<void()> restartIntoBootloader, QWidget* parent) : QDialog(parent) {
    const QString title = QStringLiteral("QMT_Driver");
    const ProgramVersion version;
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + title);
    auto* layout = new QGridLayout(this);
    // The dialog is the parent of each widget and deletes them with itself.
    picIcon = named(new QLabel(this), QStringLiteral("picIcon"));
    picIcon->setPixmap(ProductPicture::pixmap(QSize(96, 64)));
    lblTitle = named(new QLabel(title, this), QStringLiteral("lblTitle"));
    lblVersion = named(
        new QLabel(
            QStringLiteral("Version %1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision),
            this),
        QStringLiteral("lblVersion"));
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    RebootIntoBL = named(new QPushButton(QStringLiteral("Reboot into Bootloader"), this),
                         QStringLiteral("RebootIntoBL"));
    // The picture spans two rows, beside both the title and the version.
    layout->addWidget(picIcon, 0, 0, 2, 1);
    layout->addWidget(lblTitle, 0, 1);
    layout->addWidget(lblVersion, 1, 1);
    layout->addWidget(RebootIntoBL, 2, 0);
    layout->addWidget(cmdOK, 2, 1);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    // The callback is copied into the lambda and so outlives the constructor's argument. Calling
    // an empty std::function would throw, hence the test; the window stays open after the click.
    connect(RebootIntoBL, &QPushButton::clicked, this, [restartIntoBootloader] {
        if (restartIntoBootloader)
            restartIntoBootloader();
    });
}
