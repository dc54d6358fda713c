/*
 * Draws a simple circuit board picture in code, scaled to the requested size, so no image file is
 * needed.
 */
#include "app/ProductPicture.h"

#include <QPainter>

namespace ProductPicture {

QPixmap pixmap(QSize size) {
    QPixmap picture(size);
    picture.fill(QColor(40, 44, 52));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // For 240 by 160 the board starts at (36, 32) and measures 168 by 96.
    const QRectF board(size.width() * 0.15, size.height() * 0.2, size.width() * 0.7, size.height() * 0.6);
    p.setBrush(QColor(20, 110, 60));
    p.setPen(QPen(QColor(200, 200, 200), 2));
    p.drawRoundedRect(board, 8, 8);
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRectF(board.center().x() - 20, board.center().y() - 20, 40, 40));
    p.setPen(QColor(230, 230, 230));
    p.drawText(board.adjusted(0, 0, 0, -6), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("QMT"));
    return picture;
}

} // namespace ProductPicture
