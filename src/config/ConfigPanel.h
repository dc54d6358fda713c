#pragma once

class MainEntry;

/// The main window's part for configuration display and entry, the record and image, backup files.
class ConfigPanel {
public:
    explicit ConfigPanel(MainEntry& main);

    /// Rewrites every configuration label from the record.
    void RefreshConfigDisplay();

private:
    MainEntry& m_main;
};
