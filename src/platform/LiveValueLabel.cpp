#include "platform/LiveValueLabel.h"

#include "platform/DirectPixels.h"
#include "platform/DisplayRefresh.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

// The characters a number shows, each drawn once per font and colours. On a plain background the
// pictures carry it, so that showing a number is a copy of pixels rather than a blend.
class NumberGlyphs {
public:
    static constexpr QStringView kCharacters = u"0123456789.-%OF";

    /// background: the colour under the characters, or a transparent one where it is no plain colour.
    NumberGlyphs(const QFont& font, const QColor& colour, const QColor& background, qreal pixelRatio)
        : m_ratio(pixelRatio), m_background(background.rgba()) {
        const QFontMetrics metrics(font);
        const int height = metrics.height();
        m_format = background.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
        for (qsizetype i = 0; i < kCharacters.size(); ++i) {
            const QChar c = kCharacters[i];
            QImage picture(QSize(metrics.horizontalAdvance(c), height) * pixelRatio, m_format);
            picture.setDevicePixelRatio(pixelRatio);
            picture.fill(background);
            QPainter painter(&picture);
            painter.setFont(font);
            painter.setPen(colour);
            painter.drawText(0, metrics.ascent(), QString(c));
            m_glyphs[static_cast<std::size_t>(i)] = std::move(picture);
        }
        m_height = m_glyphs[0].height();
    }

    /// Draws a text centred on the background into a picture of an area's size (in pixels of the
    /// widget), reusing the picture's memory; false when the text holds a character that has no picture
    /// or is too long for a number.
    bool compose(const QString& text, QSize area, QImage& into) const {
        std::array<const QImage*, 32> glyphs{};
        if (text.size() > static_cast<qsizetype>(glyphs.size()))
            return false;
        int width = 0;
        for (qsizetype k = 0; k < text.size(); ++k) {
            const qsizetype i = kCharacters.indexOf(text[k]);
            if (i < 0)
                return false;
            const QImage* glyph = &m_glyphs[static_cast<std::size_t>(i)];
            glyphs[static_cast<std::size_t>(k)] = glyph;
            width += glyph->width();
        }
        const QSize size = area * m_ratio;
        if (into.size() != size || into.format() != m_format) {
            into = QImage(size, m_format);
            into.setDevicePixelRatio(m_ratio);
        }
        if (into.isNull())
            return true;
        into.fill(m_background);
        // Row by row through the pixels themselves: the image's own row lookup costs more than the copy.
        uchar* const target = into.bits();
        const qsizetype targetStride = into.bytesPerLine();
        const int top = std::max(0, (size.height() - m_height) / 2);
        const int rows = std::min(m_height, size.height() - top);
        int x = (size.width() - width) / 2; // a text wider than the area loses both its ends
        for (qsizetype k = 0; k < text.size(); ++k) {
            const QImage& glyph = *glyphs[static_cast<std::size_t>(k)];
            const int from = std::max(0, -x);
            const int to = std::min(glyph.width(), size.width() - x);
            if (to > from) {
                const uchar* source = glyph.constBits() + from * 4;
                const qsizetype sourceStride = glyph.bytesPerLine();
                const auto rowBytes = static_cast<std::size_t>(to - from) * 4;
                uchar* row = target + top * targetStride + (x + from) * 4;
                for (int y = 0; y < rows; ++y)
                    std::memcpy(row + y * targetStride, source + y * sourceStride, rowBytes);
            }
            x += glyph.width();
        }
        return true;
    }

private:
    std::array<QImage, 15> m_glyphs{};
    QImage::Format m_format = QImage::Format_RGB32;
    qreal m_ratio = 1;
    QRgb m_background = 0;
    int m_height = 0; ///< in device pixels
};

namespace {

const NumberGlyphs& glyphsFor(const QWidget& widget) {
    static std::map<std::tuple<QString, QRgb, QRgb, qreal>, NumberGlyphs> cache;
    const QColor colour = widget.palette().color(widget.foregroundRole());
    const QBrush& brush = widget.palette().brush(widget.backgroundRole());
    const QColor background = brush.style() == Qt::SolidPattern && brush.color().alpha() == 255
                                  ? brush.color()
                                  : QColor(Qt::transparent);
    const qreal ratio = widget.devicePixelRatioF();
    const auto key = std::make_tuple(widget.font().key(), colour.rgba(), background.rgba(), ratio);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, NumberGlyphs(widget.font(), colour, background, ratio)).first;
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
    // Opaque: its own paint fills the background, so the toolkit neither paints what lies behind it nor
    // opens a painter of its own for the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QFontMetrics metrics(font());
    const int border = 2 * frameWidth();
    m_size = QSize(std::max(40, metrics.horizontalAdvance(widestText) + border + 4),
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
    askForRepaint();
}

void LiveValueLabel::setValue(float value) {
    if (value == m_value || !m_format)
        return;
    m_value = value;
    m_textDue = true;
    askForRepaint();
}

void LiveValueLabel::askForRepaint() {
    if (m_repaintAsked)
        return; // the repaint that was asked for shows this text
    m_repaintAsked = true;
    if (DisplayRefresh* refresh = DisplayRefresh::current(); !refresh || !refresh->repaintSoon(this, this))
        markChanged();
}

void LiveValueLabel::markChanged() {
    update(contentsRect()); // the frame around the text stays as it was painted
}

QRect LiveValueLabel::prepareChanged() {
    // Only a number on a plain background is written without the toolkit.
    return composeValue() && m_textPicture.format() == QImage::Format_RGB32 ? contentsRect() : QRect();
}

void LiveValueLabel::writeChanged(DirectPixels& pixels) {
    m_repaintAsked = false;
    pixels.copy(m_textPicture, contentsRect().topLeft());
}

bool LiveValueLabel::composeValue() {
    // Found once, not at every paint: the font's key alone costs more than drawing the value.
    if (const qreal ratio = devicePixelRatioF(); !m_glyphs || m_glyphsRatio != ratio) {
        m_glyphs = &glyphsFor(*this);
        m_glyphsRatio = ratio;
    }
    return m_glyphs->compose(text(), contentsRect().size(), m_textPicture);
}

void LiveValueLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        m_glyphs = nullptr;
    QFrame::changeEvent(event);
}

void LiveValueLabel::paintEvent(QPaintEvent* event) {
    m_repaintAsked = false;
    const QRect area = contentsRect();
    const bool composed = composeValue();
    const bool frameToPaint = frameShape() != QFrame::NoFrame && !area.contains(event->rect());

    // A new value, the usual paint: its pixels are copied in without a painter.
    if (composed && !frameToPaint && m_textPicture.format() == QImage::Format_RGB32) {
        QPoint offset;
        DirectPixels direct(redirected(&offset), offset, sharedPainter() != nullptr, event->region());
        if (direct.usable()) {
            direct.copy(m_textPicture, area.topLeft());
            return;
        }
    }
    QPainter painter(this);
    const QBrush& background = palette().brush(backgroundRole());
    if (frameToPaint) {
        painter.fillRect(rect(), background);
        drawFrame(&painter);
    } else if (!composed || m_textPicture.format() != QImage::Format_RGB32) {
        painter.fillRect(area, background); // the text's picture does not carry it
    }
    if (composed)
        painter.drawImage(area.topLeft(), m_textPicture);
    else
        painter.drawText(area, Qt::AlignCenter, text());
}

void LiveValueLabel::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
