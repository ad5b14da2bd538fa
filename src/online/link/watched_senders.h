#pragma once
// A watcher's datagrams, kept apart by their sender: the relay copies both
// players' datagrams to a watcher, each player numbering its own, and may
// lose, repeat or reorder them. Each sender's payloads are put back in that
// sender's order, counted from the first one seen; until something of the
// sender has been delivered, those that come directly before it move the
// count back (the relay may pass a player's first datagram behind its
// second, and a strike's ball positions are cut over several: none of them
// may be lost). A repeat, or one behind what was delivered, is dropped; each
// sender's text is cut into commands on its own, so a command split over
// two datagrams of one player is never joined to the other player's text.
// Watchers acknowledge nothing.
//
// The shots are counted too, so that a state fetched from the game server is
// loaded where it belongs in the stream of commands: a player announces a
// new state ("FETCH^") when the shot it struck has ended, so the state is
// the table after that player's last strike the watcher has received; the
// watcher fetches it once it has played that strike to its end, before the
// next command runs. The game server keeps only a game's newest state, so
// once a later strike has reached the watcher the state fetched may be
// that later shot's: it is not loaded (the watcher's table would pass over
// a shot, or play it twice) and the watcher takes the next announced state,
// playing every shot meanwhile from the commands. The first state too is
// one announced once watching has begun (the one the game server held
// before may lack a shot struck before the relay passed anything on); until
// it is loaded, strikes are dropped.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>

struct WatchedSender {
    // The next number to deliver (-1 before the first datagram).
    int32_t next = -1;
    // Something has been delivered: the first number is fixed.
    bool delivered = false;
    // Payloads not yet delivered, by number: ahead of next (before the first
    // delivery also some from before it).
    std::map<int32_t, QString> waiting;
    // Delivered text that does not yet end with a whole command.
    QString text;
    // The number (WatchedSenders::ShotsCut) of this sender's last strike.
    int64_t lastShot = 0;
    // The player (1 or 2) this sender is, learnt from its strikes; 0 unknown.
    int16_t player = 0;
};

class WatchedSenders {
public:
    // Stores payload number s of sender; false (nothing kept) for a repeat,
    // one behind what was delivered, or one more than 600 numbers ahead or
    // behind.
    bool Take(int32_t sender, int32_t s, const QString& payload);
    // Moves each sender's payloads that are next in its order into its text.
    void Deliver();
    // The senders, by index.
    std::map<int32_t, WatchedSender>& Senders() { return senders_; }
    void Clear() { *this = WatchedSenders{}; }

    // A "SHOOT^" of sender has joined the command ring.
    void ShotCut(int32_t sender);
    // The next strike of the ring has run (or was dropped) as player's.
    void ShotRun(int32_t sender, int16_t player);
    int64_t ShotsCut() const { return cut_; }
    int64_t ShotsRun() const { return run_; }
    // The player sender is: its own strikes tell, else the other sender's.
    int16_t PlayerOf(int32_t sender) const;

    // "FETCH^" from sender: the state is due after its last strike received.
    // A sender nothing has come from since watching began struck last before
    // that: the other player's strikes received came after the shot it
    // announces, and its state is due before all of them. False, and
    // nothing due, when a later strike has run already: the state is older
    // than the table, which followed the commands (counted as passed).
    bool FetchAnnounced(int32_t sender);
    int64_t FetchesPassed() const { return passed_; }
    // The strike the due state belongs after (-1: none due).
    int64_t DueAfter() const { return dueAt_; }
    // The strike the state last asked for belongs after.
    int64_t FetchedAfter() const { return fetchedAt_; }
    // A state is due: its strike has run (the caller waits for the shot's end).
    bool FetchDue() const { return dueAt_ >= 0 && run_ >= dueAt_; }
    // The due state is asked for; it belongs after that strike.
    void FetchStarted() {
        fetchedAt_ = dueAt_;
        dueAt_ = -1;
    }
    // The state that has come may be loaded: no strike later than the one it
    // belongs after has reached the watcher. False counts it as passed by.
    bool StateInPlace();
    int64_t StatesPassed() const { return statesPassed_; }

    // The ball positions the players told since the last strike, in order.
    // They are for the next strike, whose striker sends them just before it;
    // a state loaded between them and the strike (the table at rest, its
    // positions not cut to the wire's grid) is told them again.
    void PositionTold(const QString& command) { told_ << command; }
    void StrikeTold() { told_.clear(); }
    const QStringList& ToldPositions() const { return told_; }

private:
    std::map<int32_t, WatchedSender> senders_;
    int64_t cut_ = 0, run_ = 0;
    int64_t dueAt_ = -1;
    // The strike the state asked for belongs after (0: before any strike).
    int64_t fetchedAt_ = 0;
    int64_t passed_ = 0;
    int64_t statesPassed_ = 0;
    QStringList told_;
};
