#pragma once
// The room service's noticeboards, one per room, and the room's rights file.
//
// A post is kept as the HTML the lobby shows: a DIV whose id is "p" and the
// post's number, holding the poster's name, the time, a SPAN whose id is "t"
// and the number with the text (cleaned by the browser's allow-list), a link
// "SHRED?p" n that asks the room to remove it and a link "TL?t" n "!" and
// the post's language that translates it in place. The last 100 posts of a
// room are kept (in memory: a restarted service starts with empty boards).
// The board as a whole starts with a heading, so that a lobby that has it
// shown never holds an empty board.
//
// rights.txt in the servers' data folder grants rights: one line per right,
// id "^" right (e.g. "7^SHRED"); read at each look-up.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>

class RoomBoard {
public:
    static constexpr int kKeptPosts = 100;

    // NOTICEBOARD's field: the heading and the room's posts.
    QString Board(int room, const QString& roomName) const;
    // Keeps a new post and gives its HTML (BOARDMESSAGE's field).
    QString Post(int room, const QString& name, const QString& html, const QString& language, const QDateTime& at);
    // Removes the post whose DIV has this id; false when the room has none.
    bool Shred(int room, const QString& postId);

private:
    struct Kept {
        QString id;
        QString html;
    };
    QHash<int, QList<Kept>> posts_;
    int next_ = 1;
};

// A text that goes into a room message field: "^" as "~", "]" as "|".
QString FieldText(const QString& text);
