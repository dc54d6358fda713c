#pragma once

#include <QFrame>
#include <QString>

/// A label for a value that changes with every telemetry message. Its text is current at once, but a new
/// text asks for at most one repaint until that repaint has run, so that messages arriving faster than
/// the display refreshes cost a string each and nothing more. It paints its own background, so that its
/// repaint leaves the frame behind it alone; it keeps the size that the widest value it may show needs,
/// so that a new value never lays its window out again; and it draws the characters of a number from
/// pictures made once, instead of laying the text out at every paint. A click on it is reported.
class LiveValueLabel : public QFrame {
    Q_OBJECT
public:
    LiveValueLabel(const QString& text, const QString& widestText, QFrame::Shape frame,
                   QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const class NumberGlyphs* m_glyphs = nullptr; ///< for the font and colour last painted with
    qreal m_glyphsRatio = 0;
    QString m_text;
    QSize m_size;
    bool m_repaintAsked = false;
};
