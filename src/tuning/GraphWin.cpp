#include "tuning/GraphWin.h"

#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Twips.h"
#include "tuning/PlotCanvas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>
#include <span>

namespace {

const QColor kChannelColour[2] = {QColor(0, 255, 255), QColor(255, 255, 1)};
const QColor kGridColour(43, 138, 11);
const QColor kCentreColour(65, 214, 15);
const QColor kBackgroundColour(128, 128, 128);
const QColor kMarkerColour(255, 255, 255);

int twips(int pixels) {
    return Twips::fromPixels(pixels);
}
int pixels(float twips) {
    return static_cast<int>(std::lround(twips / Twips::kPerPixel));
}

} // namespace

GraphWin::GraphWin(QWidget* parent) : HideOnCloseWindow(parent) {
    setObjectName(QStringLiteral("GraphWin"));
    setWindowTitle(QStringLiteral("Tuning Display"));
    auto* layout = new QHBoxLayout(this);
    Graphfr = named(new QFrame(this), QStringLiteral("Graphfr"));
    Graphpb = named(new PlotCanvas(Graphfr), QStringLiteral("Graphpb"));
    for (int k = 0; k < 9; ++k) {
        const auto i = static_cast<std::size_t>(k);
        Y1lb[i] = named(new QLabel(Graphfr), indexedName("Y1lb", k));
        Y2lb[i] = named(new QLabel(Graphfr), indexedName("Y2lb", k));
        // Wide enough for every value they show: at the designed 375 twips "-12.0" loses its sign.
        for (QLabel* label : {Y1lb[i], Y2lb[i]}) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const int width = label->fontMetrics().horizontalAdvance(QStringLiteral("-0000.0")) + 2;
            label->resize(std::max(Twips::toPixels(375), width), Twips::toPixels(250));
        }
        Colours::setCaptionColour(Y1lb[i], kChannelColour[0]);
        Colours::setCaptionColour(Y2lb[i], kChannelColour[1]);
        Y2lb[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    layout->addWidget(Graphfr, 1);
    Controlsfr = named(new QGroupBox(QStringLiteral("Controls"), this), QStringLiteral("Controlsfr"));
    auto* controls = new QVBoxLayout(Controlsfr);

    HSLfr = named(new QGroupBox(QStringLiteral("HSL"), Controlsfr), QStringLiteral("HSLfr"));
    auto* hsl = new QHBoxLayout(HSLfr);
    HSLValid = named(new Lamp(HSLfr), QStringLiteral("HSLValid"));
    Colours::setBackColour(HSLValid, Colours::kRed);
    hsl->addWidget(HSLValid);
    controls->addWidget(HSLfr);

    Motorfr = named(new QGroupBox(QStringLiteral("Motor"), Controlsfr), QStringLiteral("Motorfr"));
    auto* motor = new QHBoxLayout(Motorfr);
    for (int k = 0; k < 2; ++k) {
        auto* button = named(new QPushButton(QString::number(k + 1), Motorfr), indexedName("MotorSelcb", k));
        button->setToolTip(QStringLiteral("Select motor #%1").arg(k + 1));
        motor->addWidget(button);
        MotorSelcb[static_cast<std::size_t>(k)] = button;
    }
    controls->addWidget(Motorfr);
    controls->addStretch(1);
    layout->addWidget(Controlsfr);
    resize(Twips::toPixels(12000), Twips::toPixels(6000));
    connect(Graphpb, &PlotCanvas::resized, this, &GraphWin::Redraw);

    // The load sequence of the plot and the trigger: repeat mode, default scales, 10 s traces.
    PutYAxisMinMax(0, 100, 0);
    PutYAxisMinMax(0, 100, 1);
    PutXAxisMinMax(0, 100);
    HorizontalDivisions = 10;
    VerticalDivisions = 10;
    m_recorder.DisplayClear = true;
    m_recorder.AutoScaleOn = false;
    m_recorder.trigger.ResetTrigger();
    m_recorder.trigger.RepeatTrig();
    DefaultScale();
    m_recorder.store.TraceLength = 1000;
    PutXAxisMinMax(0, 1000);
    VerticalDivisions = 10;
    Redraw();
}

GraphWin::~GraphWin() = default;

void GraphWin::resizeEvent(QResizeEvent* event) {
    HideOnCloseWindow::resizeEvent(event);
    layOutPlot();
}

// The drawing surface sits in its frame with room for the value labels on both sides.
void GraphWin::layOutPlot() {
    const int frameWidth = twips(Graphfr->width());
    const int frameHeight = twips(Graphfr->height());
    // 500 twips as designed, or more where the labels need it to keep their sign on the frame.
    const int left = std::max(500, twips(Y1lb[0]->width()) + 40);
    const int width = std::max(1000, frameWidth - left - 500);
    const int height = std::max(1000, frameHeight - 240 - 250);
    Graphpb->setGeometry(Twips::toPixels(left), Twips::toPixels(240), Twips::toPixels(width),
                         Twips::toPixels(height));
}

void GraphWin::PutXAxisMinMax(float min, float max) {
    m_mapping.XMin = min;
    m_mapping.XMax = max;
}

void GraphWin::PutYAxisMinMax(float min, float max, int channel) {
    m_range[static_cast<std::size_t>(channel)] = PlotScale::symmetricRange(min, max);
}

void GraphWin::prepareSurface(bool clearAndGrid) {
    PlotLeft = static_cast<float>(twips(Graphpb->x()));
    m_mapping.PlotWidth = Graphpb->plotWidth();
    m_mapping.PlotHeight = Graphpb->plotHeight();
    const float w = m_mapping.PlotWidth;
    const float h = m_mapping.PlotHeight;
    if (clearAndGrid) {
        Graphpb->clear(kBackgroundColour);
        const float dy = h / HorizontalDivisions;
        const int horizontal = static_cast<int>(std::lround(HorizontalDivisions));
        for (int i = 1; i <= horizontal; ++i)
            Graphpb->line({0, i * dy}, {w, i * dy},
                          i == static_cast<int>(HorizontalDivisions / 2) ? kCentreColour : kGridColour, 1);
        const float dx = w / VerticalDivisions;
        const int vertical = static_cast<int>(std::lround(VerticalDivisions));
        for (int i = 1; i <= vertical; ++i)
            Graphpb->line({i * dx, 0}, {i * dx, h},
                          i == static_cast<int>(VerticalDivisions / 2) ? kCentreColour : kGridColour, 1);
    }
    LabelYAxes();
    const QPointF corners[] = {{2, 2}, {2, h - 2}, {w - 2, h - 2}, {w - 2, 2}, {2, 2}};
    for (int i = 0; i < 4; ++i)
        Graphpb->line(corners[i], corners[i + 1], kCentreColour, 4);
}

void GraphWin::InitGraphFull() {
    prepareSurface(true);
}

void GraphWin::InitGraphPartial() {
    prepareSurface(false);
}

void GraphWin::LabelYAxes() {
    const float dy = m_mapping.PlotHeight / HorizontalDivisions;
    for (int line = 1; line <= 9; ++line) {
        const auto k = static_cast<std::size_t>(line - 1);
        const int top = pixels(static_cast<float>(line) * dy + 125.0f);
        // The right edge stays 20 twips left of the plot, where the designed size puts it.
        Y1lb[k]->move(pixels(PlotLeft - 20.0f) - Y1lb[k]->width(), top);
        Y2lb[k]->move(pixels(PlotLeft + m_mapping.PlotWidth + 20.0f), top);
        for (int c = 0; c < 2; ++c) {
            QLabel* label = c == 0 ? Y1lb[k] : Y2lb[k];
            const auto channel = static_cast<std::size_t>(c);
            label->setText(
                PlotScale::labelText(PlotScale::labelValue(m_range[channel], line), ScaleMax[channel]));
        }
    }
}

void GraphWin::DrawSegment(int x1, int x2, float y1, float y2, int channel, bool erase) {
    const auto c = static_cast<std::size_t>(channel);
    if (const auto segment =
            m_mapping.segment(static_cast<float>(x1), static_cast<float>(x2), y1, y2, m_range[c]))
        Graphpb->line(segment->from, segment->to, erase ? kBackgroundColour : kChannelColour[c], 1);
}

void GraphWin::DrawCursor(int x) {
    const int a = x + 6;
    const int b = a + 2;
    if (static_cast<float>(a) < m_mapping.XMin || static_cast<float>(b) > m_mapping.XMax)
        return;
    const float middle = m_mapping.PlotHeight / 2;
    const auto strokes = [&](float at, const QColor& colour, int width) {
        Graphpb->line({at, middle - 200}, {at, middle - 80}, colour, width);
        Graphpb->line({at, middle + 80}, {at, middle + 200}, colour, width);
    };
    strokes(m_mapping.px(static_cast<float>(a)), kBackgroundColour, 5);
    strokes(m_mapping.px(static_cast<float>(b)), kMarkerColour, 2);
}

void GraphWin::AutoScale(bool enabled) {
    if (enabled) {
        const TraceStore& store = m_recorder.store;
        const int last = m_recorder.trigger.TraceRunning ? store.SampleIndex - 1
                                                         : static_cast<int>(std::lround(m_mapping.XMax));
        const int first = static_cast<int>(m_mapping.XMin);
        const std::size_t count = last >= first ? static_cast<std::size_t>(last - first + 1) : 0;
        const std::array<const float*, 2> samples = {store.TraceRate.data(), store.TraceError.data()};
        for (std::size_t c = 0; c < 2; ++c) {
            const PlotScale::AutoScaled scaled = PlotScale::autoScale(std::span(samples[c] + first, count));
            m_range[c] = scaled.range;
            ScaleMax[c] = scaled.scaleMax;
        }
    }
    Redraw();
}

void GraphWin::Redraw() {
    InitGraphFull();
    const TraceStore& store = m_recorder.store;
    int last = static_cast<int>(std::lround(m_mapping.XMax));
    if (m_recorder.DisplayClear && m_recorder.trigger.TraceRunning)
        last = store.SampleIndex - 1;
    last = std::min(last, TraceStore::kSamples - 1);
    for (int i = static_cast<int>(m_mapping.XMin) + 1; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        DrawSegment(i - 1, i, store.TraceRate[k - 1], store.TraceRate[k], 0, false);
        DrawSegment(i - 1, i, store.TraceError[k - 1], store.TraceError[k], 1, false);
    }
}

void GraphWin::DefaultScale() {
    m_range[0] = PlotScale::defaultRange(0);
    m_range[1] = PlotScale::defaultRange(1);
    Redraw();
}

void GraphWin::ShowHslValid(bool valid) {
    if (valid == m_hslValidShown)
        return;
    m_hslValidShown = valid;
    Colours::setBackColour(HSLValid, valid ? Colours::kGreen : Colours::kRed);
}

void GraphWin::ShowSecondMotorButton(bool shown) {
    MotorSelcb[1]->setVisible(shown);
}

void GraphWin::PutSample(int motor, double rate, float error) {
    m_recorder.PutSample(motor, rate, error);
}

void GraphWin::SetEnable(bool) {}

void GraphWin::PutCommsJustWentBad() {}

void GraphWin::LoadTuningFileOnInit(const QString&) {}
