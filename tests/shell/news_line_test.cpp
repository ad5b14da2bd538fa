// The news strip and the notice box: plain text, placed as the window
// shows it.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>

#include "shell/news_line.h"

namespace {

// Columns of the strip holding any pixel that is not black.
QList<int> InkedColumns(const QString& news) {
    QImage image(400, 40, QImage::Format_RGB32);
    image.fill(Qt::gray);
    {
        QPainter p(&image);
        PaintNews(p, QRect(0, 24, 400, kNewsStripHeight), news, Qt::white);
    }
    QList<int> columns;
    for (int x = 0; x < 400; ++x)
        for (int y = 24; y < 40; ++y)
            if (image.pixel(x, y) != qRgb(0, 0, 0)) {
                columns << x;
                break;
            }
    // Nothing above the strip is touched.
    for (int x = 0; x < 400; ++x) EXPECT_EQ(image.pixel(x, 23), QColor(Qt::gray).rgb()) << x;
    return columns;
}

}  // namespace

TEST(NewsLineTest, AnEmptyNewsTextLeavesTheStripBlack) { EXPECT_TRUE(InkedColumns(QString()).isEmpty()); }

TEST(NewsLineTest, TheNewsSitsAtTheRightEnd) {
    const QList<int> inked = InkedColumns(QStringLiteral("Next tournament on Friday"));
    ASSERT_FALSE(inked.isEmpty());
    EXPECT_GE(inked.last(), 390);
    EXPECT_GT(inked.first(), 150);
}

TEST(NewsLineTest, NoticesAreShownAsPlainTextWithTheirLineBreaks) {
    QLabel box;
    ShowNonMessage(box, QStringLiteral("<b>Ann</b> has joined\r\nsecond line"));
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.text(), QStringLiteral("<b>Ann</b> has joined\nsecond line"));
    EXPECT_FALSE(box.wordWrap());
}
