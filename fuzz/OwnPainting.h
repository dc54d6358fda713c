#pragma once

#include <QObject>

/// While it lives, only the tool's own painted widgets (the plot, the live values) are painted; the
/// toolkit's buttons, labels and frames are not, as their painting is none of the tool's code and takes
/// most of a fuzz input's time. Layouts, sizes and every widget's state stay as they are.
class OwnPaintingOnly : public QObject {
public:
    OwnPaintingOnly();
    ~OwnPaintingOnly() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
