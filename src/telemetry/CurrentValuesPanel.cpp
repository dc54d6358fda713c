#include "telemetry/CurrentValuesPanel.h"

#include "app/MainEntry.h"

CurrentValuesPanel::CurrentValuesPanel(MainEntry& main) : m_main(main) {}
