#pragma once

#include "platform/UpdateCoalescer.h"

#include <QFrame>
#include <QString>
#include <cmath>
#include <memory>

/// A label for a value that changes with every telemetry message. Its text is current at once; the
/// screen follows at the next display refresh. It is opaque and keeps the size of the widest value it
/// may show, so a new value repaints neither its frame nor the widget behind it and lays nothing out.
/// A click on it is reported.
class LiveValueLabel : public QFrame, private CoalescedWidget {
    Q_OBJECT
public:
    LiveValueLabel(const QString& text, const QString& widestText, QFrame::Shape frame,
                   QWidget* parent = nullptr);
    ~LiveValueLabel() override;

    /// The text shown, current once the last setText() or setValue() has returned.
    QString text() const;
    void setText(const QString& text);

    /// How setValue() turns a value into text.
    using Format = QString (*)(float value);
    void setFormat(Format format) { m_format = format; }
    /// Shows a value by the format. The text is made only when asked for or shown, so values arriving
    /// faster than the display refreshes cost no formatting each; a value equal to the last changes
    /// nothing. Until the first value the label shows its first text.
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
    void changed();
    void showChanges() override;
    void fixSize();

    std::shared_ptr<class LaidOutTexts> m_laidOut; ///< of the label's font
    QString m_widestText;
    mutable QString m_text;
    QString m_shownText; ///< as last handed to the screen
    Format m_format = nullptr;
    float m_value = std::nanf("");  ///< the last value set; none yet
    mutable bool m_textDue = false; ///< m_text is still to be made from m_value
    bool m_changeDue = false;       ///< a refresh will show the change
    QSize m_size;
};
