#pragma once

class MainEntry;

/// The main window's part for the current-values store, its display and the two telemetry decoders.
class CurrentValuesPanel {
public:
    explicit CurrentValuesPanel(MainEntry& main);

private:
    MainEntry& m_main;
};
