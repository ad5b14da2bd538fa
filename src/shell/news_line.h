#pragma once
// The news line along the bottom edge of the main window and the notice box:
// both are plain text, never markup, since their words come from servers
// and other players.
#include <QString>

class QColor;
class QLabel;
class QPainter;
class QRect;

// The height of the news strip at the bottom of the main window.
constexpr int kNewsStripHeight = 16;

// Fills strip black and draws news right-aligned in it with the painter's
// font, in textColour.
void PaintNews(QPainter& p, const QRect& strip, const QString& news, const QColor& textColour);
// Writes unil into the notice box from its top left, 5 pixels in, line
// breaks kept and nothing wrapped.
void ShowNonMessage(QLabel& box, const QString& unil);
