#pragma once

class MainEntry;

/// The main window's part for reading and writing the driver's configuration memory.
class ConfigTransfer {
public:
    explicit ConfigTransfer(MainEntry& main);

private:
    MainEntry& m_main;
};
