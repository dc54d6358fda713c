#include "transactions/ConfigTransfer.h"

#include "app/MainEntry.h"

ConfigTransfer::ConfigTransfer(MainEntry& main) : m_main(main) {}
