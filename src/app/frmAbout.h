#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

/// The About window: program title, version and a way to restart the driver into its bootloader.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(std::function<void()> restartIntoBootloader, QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* picIcon = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* RebootIntoBL = nullptr;
};
