#pragma once
// A test main window whose central widget is the drawing area, shown and
// given its GL context under the virtual display.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <gtest/gtest.h>

#include "platform/gfx/drawing_area.h"

// Lets pending events run for ms milliseconds.
inline void LetEventsRun(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Makes a drawing area the window's central widget, shows the window at the
// size given and waits (5 s at most) until the area has its context.
inline platform::DrawingArea* ShowDrawingArea(QMainWindow& main, int width, int height) {
    auto* area = new platform::DrawingArea;
    main.setCentralWidget(area);
    main.resize(width, height);
    main.show();
    QElapsedTimer timer;
    timer.start();
    while (!area->isValid() && timer.elapsed() < 5000) LetEventsRun(20);
    return area;
}
