/*
 * Builds a window of four framed fields, three debug values and their identifier, and refreshes it
 * from each section passed to PutDebugData(). The decoded texts live in m_values; the labels and
 * the two log strings are both filled from there, so that window and log carry the same texts. The
 * owner learns of the closing through a callback.
 */
#include "logging/DebugDisp.h"

#include "logging/DebugDecoder.h"
#include "platform/Controls.h"
#include "platform/LiveValueLabel.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

namespace {

// The widest value shown: a gain of -12800%.
const QString kWidestValue = QStringLiteral("-12800%");

} // namespace

DebugDisp::DebugDisp(std::function<void()> closed, QWidget* parent)
    : QWidget(parent, Qt::Window), m_closed(std::move(closed)) {
    setObjectName(QStringLiteral("DebugDisp"));
    setWindowTitle(QStringLiteral("Debug Information"));
    auto* data = named(new QGroupBox(QStringLiteral("Debug Data"), this), QStringLiteral("DebugDatafr"));
    auto* row = new QHBoxLayout(data);
    const DebugDecoder::Texts titles = DebugDecoder::designedTitles();
    // Frames 0 to 2 hold the values and frame 3 the identifier, so k = 3 must not index titles or
    // Debugtb, which have three entries.
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        Titlefr[i] =
            named(new QGroupBox(k < 3 ? titles[i] : QStringLiteral("ID"), data), indexedName("Titlefr", k));
        QWidget* value = nullptr;
        if (k < 3)
            value = Debugtb[i] =
                named(new LiveValueLabel(QString(), kWidestValue, QFrame::NoFrame, Titlefr[i]),
                      indexedName("Debugtb", k));
        else
            value = DebugIDtb = named(new QLabel(Titlefr[i]), QStringLiteral("DebugIDtb"));
        (new QVBoxLayout(Titlefr[i]))->addWidget(value);
        row->addWidget(Titlefr[i]);
    }
    (new QVBoxLayout(this))->addWidget(data);
    resizeToDesign(this, 4000, 1500);
}

void DebugDisp::PutDebugData(int id, int b39, int b40, int b41, int b42, int b43, int b44) {
    // put() has to come first, as it renews the titles and values read below.
    if (m_values.put(id, {b39, b40, b41, b42, b43, b44})) {
        for (std::size_t k = 0; k < 3; ++k)
            Titlefr[k]->setTitle(m_values.titles()[k]);
        DebugIDtb->setText(QString::number(id));
    }
    for (std::size_t k = 0; k < 3; ++k)
        Debugtb[k]->setText(m_values.values()[k]);
}

QString DebugDisp::GetDebugTitles() const {
    return m_values.titlesText();
}

QString DebugDisp::GetDebugStrToLog() const {
    return m_values.valuesText();
}

// The callback is moved out of the member before it runs, so a second close event, even one during
// the call, finds it empty.
void DebugDisp::closeEvent(QCloseEvent* event) {
    event->accept();
    // Once: the owner lets this window go at its first close.
    if (m_closed)
        std::exchange(m_closed, {})();
}
