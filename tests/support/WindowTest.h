#pragma once

#include "FakeSerialPort.h"
#include "ScriptedPlatform.h"
#include "app/MainEntry.h"
#include "platform/LiveValueLabel.h"
#include "platform/Timer.h"

#include <QLabel>

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

/// The window's own pixels where a widget lies, in device pixels, as its last paint left them.
inline QImage windowPixels(QWidget& widget) {
    QWidget* window = widget.window();
    auto* store = static_cast<QImage*>(window->backingStore()->paintDevice());
    const qreal ratio = window->devicePixelRatioF();
    const QRect area(widget.mapTo(window, QPoint(0, 0)) * ratio, widget.size() * ratio);
    QImage pixels = store->copy(area).convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

/// The real window set on the offscreen platform, with the scripted platform, the fake port (port 10
/// present) and the manual clock.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { createWindows(); }
    void TearDown() override {
        main.reset();
        EXPECT_TRUE(platform.allAnswersUsed()) << "a scripted answer was never asked for";
    }

    void createWindows() { main = std::make_unique<MainEntry>(platform, port); }

    template <typename W> W* find(const char* name) const {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (W* w = top->findChild<W*>(QString::fromLatin1(name)))
                return w;
        return nullptr;
    }
    template <typename W> W& control(const char* name) const {
        W* w = find<W>(name);
        if (!w)
            throw std::runtime_error(std::string("no control named ") + name);
        return *w;
    }

    /// The text a label shows, a live value's or a plain label's.
    QString labelText(const char* name) const {
        if (const auto* live = find<LiveValueLabel>(name))
            return live->text();
        return control<QLabel>(name).text();
    }

    /// The caption shown over a value in the main window.
    static QString captionOf(const QWidget& value) {
        const QWidget* box = value.parentWidget();
        const auto* caption =
            box ? box->findChild<QLabel*>(QStringLiteral("caption"), Qt::FindDirectChildrenOnly) : nullptr;
        return caption ? caption->text() : QString();
    }

    ManualClock clock;
    ScriptedPlatform platform;
    FakeSerialPort port;
    std::unique_ptr<MainEntry> main;
};
