#include "shell/news_replies.h"

#include <QStringList>

#include "foundation/translation.h"
#include "foundation/window_services.h"

namespace {

constexpr qsizetype kTickerLength = 350;

void News(const QStringList& f, NewsReplyState& state, NewsReplyWindow& window) {
    if (f.size() > 2) {
        state.news = (state.news + f[2] + QStringLiteral("........")).right(kTickerLength);
        state.news.remove(QLatin1Char('\n'));
        state.news.remove(QLatin1Char('\r'));
        window.ShowNews();
    }
    // The title part of the caption survives: what follows its first " - "
    // is rebuilt by every NEWS.
    const QString separator = QStringLiteral(" - ");
    QString caption = window.Caption();
    if (f.size() > 4) {
        const qsizetype cut = caption.indexOf(separator);
        if (cut >= 0) caption.truncate(cut);
        caption += separator + f[4] + QStringLiteral(" playing right now. ");
        window.SetCaption(caption);
    }
    if (!state.MyRank.isEmpty()) {
        window.SetCaption(caption + QStringLiteral("You currently rank #") + state.MyRank + QStringLiteral(" with ") +
                          state.MyPoints + QStringLiteral(" points. Current table:") + window.Venue());
    }
}

}  // namespace

void TakeNewsReply(const QString& text, NewsReplyState& state, NewsReplyWindow& window) {
    // Wrapped in "^" at both ends and split: field 1 is the word, field 0 and
    // the last field are the empty ends.
    const QStringList f = (QStringLiteral("^") + text + QStringLiteral("^")).split(QLatin1Char('^'));
    const QString word = f.value(1);
    if (word == QStringLiteral("NEWS")) {
        News(f, state, window);
    } else if (word == QStringLiteral("YOURANK")) {
        if (f.size() > 2) state.MyRank = f[2];
        if (f.size() > 3) state.MyPoints = f[3];
    } else if (word == QStringLiteral("MS") || word == QStringLiteral("MESSAGE")) {
        if (f.size() <= 2) return;
        QString message = f[2];
        message.replace(QLatin1Char(']'), QStringLiteral("\r\n"));
        // The datagram was read as UTF-16LE text: it is shown as it stands.
        Window().MyMsgBox(message, 0, xlate(QStringLiteral("A message for you")));
    }
}
