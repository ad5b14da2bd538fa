#pragma once
// A left button going down on a widget, as a player presses it.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

inline void PressOn(QWidget* w) {
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}
