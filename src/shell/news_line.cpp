/*
 * Paints the news strip and fills the notice label; a line too wide for the strip loses its start,
 * so the newest words at its right end stay in view.
 */
#include "shell/news_line.h"

#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QRect>

void PaintNews(QPainter& p, const QRect& strip, const QString& news, const QColor& textColour) {
    // Filled before the empty test, so empty news wipes the old line.
    p.fillRect(strip, Qt::black);
    if (news.isEmpty()) return;
    p.save();
    p.setPen(textColour);
    p.drawText(strip, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, news);
    p.restore();
}

void ShowNonMessage(QLabel& box, const QString& unil) {
    box.setTextFormat(Qt::PlainText);
    box.setWordWrap(false);
    box.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box.setContentsMargins(5, 0, 10, 0);
    QString text = unil;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);
}
