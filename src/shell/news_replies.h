#pragma once
// The news server's replies to the main window: the scrolling news line, the
// number of players on line and the player's rank in the caption, personal
// messages in the program's message box. (The installation identity "SN" and
// the user id "ID" are the link's: online/link/news_socket.h.)
#include <QString>

// What the main window keeps of the replies.
struct NewsReplyState {
    QString news;      // the ticker: at most 350 characters, no CR or LF
    QString MyRank;    // the player's rank as last reported
    QString MyPoints;  // the player's points as last reported
};

// What the replies change of the main window.
class NewsReplyWindow {
public:
    virtual ~NewsReplyWindow() = default;
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // Draws the ticker.
    virtual void ShowNews() = 0;
    // The loaded table's file name.
    virtual QString Venue() const = 0;
};

// Takes one reply's text ("NEWS", "YOURANK", "MS" or "MESSAGE" and their
// fields, joined by "^"); any other word is ignored. A step that lacks its
// field is skipped and the next step runs.
void TakeNewsReply(const QString& text, NewsReplyState& state, NewsReplyWindow& window);
