#include "platform/LiveValueLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGlyphRun>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <memory>
#include <unordered_map>

namespace {

// Screen readers read the value as the label's name, as they read a QLabel's text.
class LiveValueAccessible : public QAccessibleWidget {
public:
    explicit LiveValueAccessible(LiveValueLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<LiveValueLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleLiveValue(const QString& className, QObject* object) {
    if (className == QLatin1String("LiveValueLabel") && object->isWidgetType())
        return new LiveValueAccessible(static_cast<LiveValueLabel*>(object));
    return nullptr;
}

} // namespace

// Telemetry values come back to the same few texts again and again: each is shaped (kerned and all)
// once per font by QTextLayout and kept as its glyph runs, which QPainter draws without shaping again.
class LaidOutTexts {
public:
    struct Text {
        QList<QGlyphRun> runs; ///< placed from the text's top left corner
        QSizeF size;
    };

    /// The texts of a font, shared by every label that uses it.
    static std::shared_ptr<LaidOutTexts> of(const QFont& font) {
        static std::unordered_map<QString, std::weak_ptr<LaidOutTexts>> fonts;
        std::weak_ptr<LaidOutTexts>& known = fonts[font.key()];
        std::shared_ptr<LaidOutTexts> texts = known.lock();
        if (!texts) {
            texts = std::make_shared<LaidOutTexts>(font);
            known = texts;
        }
        return texts;
    }

    explicit LaidOutTexts(const QFont& font) : m_font(font) {}

    const Text& operator[](const QString& text) {
        if (m_texts.size() >= kMostTexts)
            m_texts.clear(); // values wandering over a wide range: start again
        auto [at, added] = m_texts.try_emplace(text);
        if (added) {
            QTextLayout layout(text, m_font);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            layout.endLayout();
            if (line.isValid())
                at->second = {layout.glyphRuns(), QSizeF(line.naturalTextWidth(), line.height())};
        }
        return at->second;
    }

private:
    static constexpr std::size_t kMostTexts = 8192;
    QFont m_font;
    std::unordered_map<QString, Text> m_texts;
};

LiveValueLabel::LiveValueLabel(const QString& text, const QString& widestText, QFrame::Shape frame,
                               QWidget* parent)
    : QFrame(parent), m_widestText(widestText), m_text(text), m_shownText(text) {
    static const bool accessible = (QAccessible::installFactory(accessibleLiveValue), true);
    Q_UNUSED(accessible);
    setFrameShape(frame);
    if (frame != QFrame::NoFrame)
        setFrameShadow(QFrame::Sunken);
    // Its paint fills its background, so Qt paints nothing behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fixSize();
}

LiveValueLabel::~LiveValueLabel() = default;

void LiveValueLabel::fixSize() {
    m_laidOut = LaidOutTexts::of(font());
    const QFontMetrics metrics(font());
    const int border = 2 * frameWidth();
    m_size = QSize(std::max(40, metrics.horizontalAdvance(m_widestText) + border + 4),
                   metrics.height() + border + 2);
    setFixedSize(m_size);
}

QString LiveValueLabel::text() const {
    if (m_textDue) {
        m_text = m_format(m_value);
        m_textDue = false;
    }
    return m_text;
}

void LiveValueLabel::setText(const QString& text) {
    if (text == this->text())
        return;
    m_text = text;
    // A text of its own: a value set next is compared with none.
    m_value = std::nanf("");
    changed();
}

void LiveValueLabel::setValue(float value) {
    if (value == m_value || !m_format)
        return;
    m_value = value;
    m_textDue = true;
    changed();
}

void LiveValueLabel::changed() {
    if (m_changeDue)
        return;
    m_changeDue = true;
    UpdateCoalescer::shared().showSoon(this, this);
}

void LiveValueLabel::showChanges() {
    m_changeDue = false;
    const QString now = text();
    if (now == m_shownText)
        return; // another value with the same text
    m_shownText = now;
    update(contentsRect());        // the frame stays as it was painted
    if (QAccessible::isActive()) { // as a QLabel tells of a new text
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void LiveValueLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fixSize();
    QFrame::changeEvent(event);
}

void LiveValueLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = contentsRect();
    if (area.contains(event->rect())) {
        painter.fillRect(area, palette().brush(backgroundRole()));
    } else {
        painter.fillRect(rect(), palette().brush(backgroundRole()));
        drawFrame(&painter);
    }
    painter.setPen(palette().color(foregroundRole()));
    const LaidOutTexts::Text& shown = (*m_laidOut)[text()];
    const QPointF topLeft(area.x() + (area.width() - shown.size.width()) / 2,
                          area.y() + (area.height() - shown.size.height()) / 2);
    for (const QGlyphRun& run : shown.runs)
        painter.drawGlyphRun(topLeft, run);
}

void LiveValueLabel::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
