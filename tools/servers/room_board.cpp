/*
 * Builds the noticeboard HTML and keeps the latest posts of each room. Post makes a post's HTML,
 * escapes it for the protocol and stores it under its DIV id; Board joins the stored posts under
 * the room's heading, and Shred removes one by that id.
 */
#include "room_board.h"

#include <QFile>

#include "protocol/protocol_text.h"
#include "platform/web/html_cleaner.h"

namespace {

// A language code goes into a link: letters only.
QString LanguageCode(const QString& code) {
    // For example "pt-BR" becomes "ptBR"; the result is cut to eight letters and may be empty.
    QString out;
    for (const QChar c : code)
        if (c.isLetter() && c.unicode() < 128) out += c;
    return out.left(8);
}

}  // namespace

QString FieldText(const QString& text) { return EscapeProtocolText(text); }

QString RoomBoard::Board(int room, const QString& roomName) const {
    QString html = QStringLiteral("<H1>") + roomName.toHtmlEscaped() + QStringLiteral("</H1>");
    for (const Kept& k : posts_.value(room)) html += k.html;
    return FieldText(html);
}

QString RoomBoard::Post(int room, const QString& name, const QString& html, const QString& language,
                        const QDateTime& at) {
    // The number runs on across rooms and is not reused after a Shred, so within one run a link
    // cannot hit a later post.
    const QString n = QString::number(next_++);
    const QString post = QStringLiteral("<DIV id=\"p") + n + QStringLiteral("\" class=\"post\"><B>") + name.toHtmlEscaped() +
                         QStringLiteral("</B> <SMALL>") + at.toString(QStringLiteral("HH:mm")) +
                         QStringLiteral("</SMALL> <SPAN id=\"t") + n + QStringLiteral("\">") +
                         platform::CleanHtml(html) + QStringLiteral("</SPAN> <A href=\"SHRED?p") + n +
                         QStringLiteral("\" class=\"shred\">x</A> <A href=\"TL?t") + n + QLatin1Char('!') +
                         LanguageCode(language) + QStringLiteral("\" class=\"tl\">translate</A></DIV>");
    QList<Kept>& kept = posts_[room];
    // The stored text is already escaped; Board escapes it again, which changes nothing since no
    // "^" or "]" is left.
    kept.append({QStringLiteral("p") + n, FieldText(post)});
    while (kept.size() > kKeptPosts) kept.removeFirst();
    return kept.last().html;
}

bool RoomBoard::Shred(int room, const QString& postId) {
    QList<Kept>& kept = posts_[room];
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept[i].id == postId) {
            kept.removeAt(i);
            return true;
        }
    }
    return false;
}

