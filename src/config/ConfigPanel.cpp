#include "config/ConfigPanel.h"

#include "app/MainEntry.h"

ConfigPanel::ConfigPanel(MainEntry& main) : m_main(main) {}

void ConfigPanel::RefreshConfigDisplay() {}
