#pragma once

#include "platform/DisplayRefresh.h"

#include <QFrame>
#include <QImage>
#include <QString>
#include <cmath>

/// A label for a value that changes with every telemetry message. Its text is current at once, but a new
/// text asks for at most one repaint until that repaint has run, so that messages arriving faster than
/// the display refreshes cost a string each and nothing more. It paints its own background, so that its
/// repaint leaves the frame behind it alone; it keeps the size that the widest value it may show needs,
/// so that a new value never lays its window out again; and it draws the characters of a number from
/// pictures made once, instead of laying the text out at every paint. A click on it is reported.
class LiveValueLabel : public QFrame, private DirectRepaint {
    Q_OBJECT
public:
    LiveValueLabel(const QString& text, const QString& widestText, QFrame::Shape frame,
                   QWidget* parent = nullptr);

    /// The text shown, current once the last setText() or setValue() has returned.
    QString text() const;
    void setText(const QString& text);

    /// How setValue() turns a value into text.
    using Format = QString (*)(float value);
    void setFormat(Format format) { m_format = format; }
    /// Shows a value by the format. The text is made when it is asked for or painted, so that values
    /// arriving faster than the display refreshes cost no text each; a value equal to the one shown
    /// changes nothing. Until the first value the label shows its first text.
    void setValue(float value);

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void askForRepaint();
    /// Draws the value into the picture of the contents area; false where the glyphs cannot show it.
    bool composeValue();
    QRect prepareChanged() override;
    void writeChanged(DirectPixels& pixels) override;
    void markChanged() override;

    const class NumberGlyphs* m_glyphs = nullptr; ///< for the font and colour last painted with
    qreal m_glyphsRatio = 0;
    QImage m_textPicture; ///< the value's area as last painted, its memory kept for the next

    mutable QString m_text;
    Format m_format = nullptr;
    float m_value = std::nanf("");  ///< the last value set; none yet
    mutable bool m_textDue = false; ///< m_text is still to be made from m_value
    QSize m_size;
    bool m_repaintAsked = false;
};
