#pragma once

class MainEntry;

/// The main window's part for the connection target, the relayed axis and the axis indicator.
class ConnectionPanel {
public:
    explicit ConnectionPanel(MainEntry& main);

private:
    MainEntry& m_main;
};
