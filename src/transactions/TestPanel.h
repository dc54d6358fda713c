#pragma once

class MainEntry;

/// The main window's part for live gains, motor tests, the tuning drive and the bootloader restart.
class TestPanel {
public:
    explicit TestPanel(MainEntry& main);

private:
    MainEntry& m_main;
};
