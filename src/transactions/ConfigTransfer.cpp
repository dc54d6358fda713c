#include "transactions/ConfigTransfer.h"

#include "app/MainEntry.h"

#include <QLabel>

ConfigTransfer::ConfigTransfer(MainEntry& main) : m_main(main), m_memReqTimer(1000)
{
    m_memReqTimer.setTick([this] { MemReqTimer_Timer(); });
}

void ConfigTransfer::RequestConfigRead()
{
    auto& b = m_main.SendBuffer;
    if (m_main.ViaNavrix) {
        b[0] = 4;
        b[1] = 130;
        b[2] = static_cast<std::int16_t>(128 + m_main.SelectedAxis);
        b[3] = static_cast<std::int16_t>(b[0] + b[1] + b[2]);
    } else {
        b[0] = 3;
        b[1] = 112;
        b[2] = 112 + 3;
    }
    m_main.sendMessage(b);
    m_memReqTimer.setEnabled(true);
    m_main.MemReqtb->setText(QStringLiteral("Reading ..."));
}

void ConfigTransfer::MemReqTimer_Timer()
{
    m_main.MemReqtb->setText(QStringLiteral(" Timed out"));
    m_memReqTimer.setEnabled(false);
}
