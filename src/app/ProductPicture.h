#pragma once

#include <QPixmap>

/// Our own drawing of the product for the wait and About windows.
namespace ProductPicture {
QPixmap pixmap(QSize size);
}
