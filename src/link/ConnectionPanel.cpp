#include "link/ConnectionPanel.h"

#include "app/MainEntry.h"

ConnectionPanel::ConnectionPanel(MainEntry& main) : m_main(main) {}
