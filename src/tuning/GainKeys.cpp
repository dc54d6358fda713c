/*
 * Turns six keys into choosing and stepping a gain. Left and Right move a mark along the gain
 * values, and the other four keys click the matching step button of the panel, so the panel's own
 * rules decide what a step does. The mark is hidden until the first key, which is why m_chosen
 * counts as a choice only together with m_marked.
 */
#include "tuning/GainKeys.h"

#include "platform/Controls.h"
#include "tuning/GainPanel.h"

#include <QPushButton>

namespace {

// Must equal the number of gains in the panel, since it bounds the loop over the step buttons and
// the wrap-around.
constexpr int kGains = 7;

QString keyTip(bool up, int size) {
    if (size == 0)
        return up ? QStringLiteral("Up key: steps the marked gain up (Left and Right choose the gain)")
                  : QStringLiteral("Down key: steps the marked gain down (Left and Right choose the gain)");
    return up ? QStringLiteral("Page Up key: steps the marked gain up by its large step")
              : QStringLiteral("Page Down key: steps the marked gain down by its large step");
}

} // namespace

GainKeys::GainKeys(GainPanel& panel) : m_panel(panel) {
    for (int g = 0; g < kGains; ++g)
        for (int up = 0; up < 2; ++up)
            for (int size = 0; size < 2; ++size)
                m_panel.stepButton(static_cast<TunedGain>(g), up == 1, size)
                    ->setToolTip(keyTip(up == 1, size));
}

bool GainKeys::steps(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

bool GainKeys::press(int key) {
    if (!steps(key))
        return false;
    const int at = static_cast<int>(m_chosen);
    switch (key) {
    case Qt::Key_Left:
        // The first key only shows the mark where it stands. After that it moves and wraps: Left
        // from 0 gives (0 + 6) % 7 = 6, and Right from 6 gives 7 % 7 = 0. Adding kGains - 1 avoids
        // a negative remainder.
        mark(static_cast<TunedGain>(m_marked ? (at + kGains - 1) % kGains : at));
        return true;
    case Qt::Key_Right:
        mark(static_cast<TunedGain>(m_marked ? (at + 1) % kGains : at));
        return true;
    default:
        break;
    }
    mark(m_chosen);
    const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
    const int size = key == Qt::Key_PageUp || key == Qt::Key_PageDown ? 1 : 0;
    // QPushButton::click does nothing on a disabled button, so a key can't step where the mouse
    // could not.
    m_panel.stepButton(m_chosen, up, size)->click();
    return true;
}

std::optional<TunedGain> GainKeys::chosen() const {
    return m_marked ? std::optional<TunedGain>(m_chosen) : std::nullopt;
}

void GainKeys::mark(TunedGain gain) {
    const auto set = [this](TunedGain g, bool marked) {
        QLabel* value = m_panel.valueLabels[static_cast<std::size_t>(g)];
        QFont font = value->font();
        font.setBold(marked);
        font.setUnderline(marked);
        value->setFont(font);
        value->setProperty("keyChosen", marked);
    };
    // The old mark is removed before m_chosen changes, as afterwards its label would no longer be
    // known.
    if (m_marked)
        set(m_chosen, false);
    m_chosen = gain;
    m_marked = true;
    set(m_chosen, true);
}
