#include "platform/LiveValueLabel.h"

#include "platform/DisplayRefresh.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <map>
#include <tuple>

// The characters a number shows, each drawn once per font and colour.
class NumberGlyphs {
public:
    static constexpr QStringView kCharacters = u"0123456789.-%OF";

    NumberGlyphs(const QFont& font, const QColor& colour, qreal pixelRatio) {
        const QFontMetrics metrics(font);
        m_height = metrics.height();
        for (qsizetype i = 0; i < kCharacters.size(); ++i) {
            const QChar c = kCharacters[i];
            const int advance = metrics.horizontalAdvance(c);
            QPixmap picture(QSize(advance, m_height) * pixelRatio);
            picture.setDevicePixelRatio(pixelRatio);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setFont(font);
            painter.setPen(colour);
            painter.drawText(0, metrics.ascent(), QString(c));
            m_glyphs[static_cast<std::size_t>(i)] = {picture, advance};
        }
    }

    /// The width of a text, or -1 when it holds a character that has no picture.
    int width(const QString& text) const {
        int width = 0;
        for (QChar c : text) {
            const qsizetype i = kCharacters.indexOf(c);
            if (i < 0)
                return -1;
            width += m_glyphs[static_cast<std::size_t>(i)].advance;
        }
        return width;
    }
    void draw(QPainter& painter, QPoint at, const QString& text) const {
        for (QChar c : text) {
            const Glyph& glyph = m_glyphs[static_cast<std::size_t>(kCharacters.indexOf(c))];
            painter.drawPixmap(at, glyph.picture);
            at.rx() += glyph.advance;
        }
    }
    int height() const { return m_height; }

private:
    struct Glyph {
        QPixmap picture;
        int advance = 0;
    };
    std::array<Glyph, 15> m_glyphs{};
    int m_height = 0;
};

namespace {

const NumberGlyphs& glyphsFor(const QWidget& widget) {
    static std::map<std::tuple<QString, QRgb, qreal>, NumberGlyphs> cache;
    const QColor colour = widget.palette().color(widget.foregroundRole());
    const qreal ratio = widget.devicePixelRatioF();
    const auto key = std::make_tuple(widget.font().key(), colour.rgba(), ratio);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, NumberGlyphs(widget.font(), colour, ratio)).first;
    return found->second;
}

// Screen readers read the value as the label's name, as they read a plain label's text.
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

LiveValueLabel::LiveValueLabel(const QString& text, const QString& widestText, QFrame::Shape frame,
                               QWidget* parent)
    : QFrame(parent), m_text(text) {
    static const bool accessible = (QAccessible::installFactory(accessibleLiveValue), true);
    Q_UNUSED(accessible);
    setFrameShape(frame);
    if (frame != QFrame::NoFrame)
        setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    const QFontMetrics metrics(font());
    const int border = 2 * frameWidth();
    m_size = QSize(std::max(40, metrics.horizontalAdvance(widestText) + border + 4),
                   metrics.height() + border + 2);
    setFixedSize(m_size);
}

void LiveValueLabel::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    if (m_repaintAsked)
        return; // the repaint that was asked for shows this text
    m_repaintAsked = true;
    if (DisplayRefresh* refresh = DisplayRefresh::current(); !refresh || !refresh->repaintSoon(this))
        update();
}

void LiveValueLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        m_glyphs = nullptr;
    QFrame::changeEvent(event);
}

void LiveValueLabel::paintEvent(QPaintEvent*) {
    m_repaintAsked = false;
    QPainter painter(this);
    if (frameShape() != QFrame::NoFrame)
        drawFrame(&painter);
    const QRect area = contentsRect();
    // Found once, not at every paint: the font's key alone costs more than drawing the value.
    if (!m_glyphs || m_glyphsRatio != devicePixelRatioF()) {
        m_glyphs = &glyphsFor(*this);
        m_glyphsRatio = devicePixelRatioF();
    }
    const NumberGlyphs& glyphs = *m_glyphs;
    const int width = glyphs.width(m_text);
    if (width < 0) {
        painter.drawText(area, Qt::AlignCenter, m_text);
        return;
    }
    glyphs.draw(
        painter,
        {area.left() + (area.width() - width) / 2, area.top() + (area.height() - glyphs.height()) / 2},
        m_text);
}

void LiveValueLabel::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
