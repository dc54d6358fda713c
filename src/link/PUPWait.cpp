/*
 * Builds the power-up wait window, starts its 500 ms timer at once and sorts its closings into two
 * kinds. A close by the user is passed on through a callback, while one from closeForGood is
 * silent.
 */
#include "link/PUPWait.h"

#include "app/ProductPicture.h"
#include "platform/Controls.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PUPWait::PUPWait(QWidget* parent) : QWidget(parent, Qt::Window), m_inputSwitchTimer(500)
{
    setObjectName(QStringLiteral("PUPWait"));
    setWindowTitle(QStringLiteral("HOVRAN Brushless Driver"));
    auto* layout = new QVBoxLayout(this);
    Label1 = named(new QLabel(QStringLiteral("Please connect a Navrix QMT Module"), this), QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Image1 = named(new ClickLabel(QString(), this), QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::NoFrame);
    Image1->setPixmap(ProductPicture::pixmap(QSize(240, 160)));
    Quitcb = named(new QPushButton(QStringLiteral("Quit"), this), QStringLiteral("Quitcb"));
    layout->addWidget(Label1);
    layout->addWidget(Image1, 0, Qt::AlignCenter);
    layout->addWidget(Quitcb, 0, Qt::AlignCenter);
    resize(Twips::toPixels(4800), Twips::toPixels(3600));
    m_inputSwitchTimer.setEnabled(true);
}

void PUPWait::closeForGood()
{
    // Must be set before close(), which runs closeEvent before it returns; otherwise the program's
    // own closing would be passed on as a request from the user.
    m_closingForGood = true;
    close();
}

void PUPWait::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!m_closingForGood && onCloseRequest)
        onCloseRequest();
}
