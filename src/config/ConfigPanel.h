#pragma once

class MainEntry;

/// The main window's part for configuration display and entry, the record and image, backup files.
class ConfigPanel {
public:
    explicit ConfigPanel(MainEntry& main);

private:
    MainEntry& m_main;
};
