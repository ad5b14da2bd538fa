#pragma once
// What a game peer does besides aiming with the computer's chooser: the
// scripted parts of a frame (--scenario NAME), played as a person would,
// through the menus, the keys, the chat and the buttons of the referee's
// boxes. Both peers of a pair run the same scenario; each does its side.
//
//   pushout    9 Ball. Player 1 passes the break, player 2 takes it; the
//              player on turn after the break claims a push-out, pushes, and
//              the other asks for the shot to be played again.
//   freeball   Test Snooker. Player 1 passes the break, player 2 declines;
//              player 1 fouls leaving player 2 snookered, who takes the free
//              ball. Chat both ways; then the player off turn concedes (with
//              a reason), the other completes the visit and the frame ends.
//   playnext   Test Snooker. Player 1 fouls leaving player 2 snookered, who
//              hands the shot back (PLAYNEXT); player 1 hits a colour first
//              with the red on, and player 2 has the balls put back. Then
//              player 1 sets a tie up (Ctrl+F7) and touches the black;
//              player 2 pots it to tie; the coin is tossed and the starter
//              pots the re-spotted black.
#include <QList>
#include <QString>
#include <QStringList>

#include "physics/cue_pose.h"

class Holder;

class PeerScript {
public:
    PeerScript(Holder& holder, const QString& name, int me);

    // Every box or notice the program showed, as "title|buttons|prompt".
    void Shown(const QString& box) { shown_ << box; }
    bool SawTitle(const QString& title) const;

    // Clicks the button of an open box that carries the next answer due.
    void AnswerBoxes();
    // While the other player is at the table: chat and a concession out of
    // turn. True once this player has conceded out of turn.
    bool OffTurn();
    // This player is on turn and nothing runs; turn counts this player's
    // turns. kChoose leaves the shot to the computer's chooser, kStrike asks
    // for pose to be struck (the balls are where the script put them),
    // kWaiting means the script waits for the other program.
    static constexpr int kChoose = 0, kStrike = 1, kWaiting = 2;
    int OnTurn(int turn);
    CuePose pose;
    // After the frame: the winner's word in the chat; true while the script
    // still waits for something.
    void AfterFrame();
    bool Lingering();

    // Types html into the compose box and sends it with Enter.
    void Say(const QString& html);
    bool ChatShows(const QString& text) const;

private:
    void PassTheBreak();
    void StrikeAt(float x, float y, float power);
    void PotTheBlack();
    void SnookerFoul();
    void MissFoul();

    Holder& holder_;
    QString name_;
    int me_;
    QList<int> answers_;
    QStringList shown_;
    QString waitFor_;
    bool passed_ = false;
    bool saidHello_ = false;
    bool conceded_ = false;
    bool drawSet_ = false;
    bool freeBallTaken_ = false;
};
