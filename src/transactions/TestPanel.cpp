#include "transactions/TestPanel.h"

#include "app/MainEntry.h"

TestPanel::TestPanel(MainEntry& main) : m_main(main) {}
