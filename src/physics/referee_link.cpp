#include "physics/referee_link.h"

#include "physics/physics_world.h"
#include "physics/table_load_links.h"

namespace {

class StandInReferee : public RefereeLink {
public:
    int16_t PotBall(PhysicsWorld&, int16_t, int16_t) override { return 0; }
    int16_t FirstContact(PhysicsWorld&, int16_t, int16_t) override { return 0; }
    void NominateBall(int16_t) override {}
    bool ShotFouled() const override { return fouled_; }
    void SetShotFouled(bool fouled) override { fouled_ = fouled; }
    int16_t worstfoul() const override { return worstfoul_; }
    void Setworstfoul(int16_t value) override { worstfoul_ = value; }
    int16_t BallOn() const override { return ballOn_; }
    void SetBallOn(int16_t code) override { ballOn_ = code; }
    void SetWrongBallStruck(bool) override {}
    int16_t FirstBallHit() const override { return 0; }
    void SetFoulSoundPlayed(bool) override {}
    int16_t Level() const override { return 1; }
    // The game as the table loader knows it: with no rules referee, no
    // trial plays beside the game.
    bool SnookerGame() const override {
        // Asked afresh on each call, so the answer follows a change of game type.
        const TableLoadReferee& game = LoadReferee();
        return game.IsSnookerGame(game.GameType());
    }
    bool validwhitepositiom(const Vec3&) override { return true; }
    int16_t CurrentBreak() const override { return 0; }
    bool RespottedBlack() const override { return false; }
    bool FreeBallFlag() const override { return false; }
    // The ball-on code stays, since it belongs to the player on turn rather than to one shot.
    void ResetShotRecord() override {
        fouled_ = false;
        worstfoul_ = 0;
    }

private:
    int16_t ballOn_ = 32;
    bool fouled_ = false;
    int16_t worstfoul_ = 0;
};

class StandInOpponent : public OpponentLink {
public:
    bool InComputerGo() const override { return false; }
    bool BallInHandLineTest() override { return false; }
    int16_t packDevelopment() const override { return 0; }
};

}  // namespace

RefereeLink& StandInShotReferee() {
    // Built on the first call, so a world constructed during static initialisation can already
    // link to it.
    static StandInReferee standIn;
    return standIn;
}

OpponentLink& StandInShotOpponent() {
    static StandInOpponent standIn;
    return standIn;
}

RefereeLink& ShotReferee() { return Live().Referee(); }

void InstallShotReferee(RefereeLink* referee) {
    // Changes only the world that is live now; a copy made earlier keeps the referee pointer it
    // was copied with.
    Live().links.referee = referee ? referee : &StandInShotReferee();
}

OpponentLink& ShotOpponent() { return Live().Opponent(); }

void InstallShotOpponent(OpponentLink* opponent) {
    Live().links.opponent = opponent ? opponent : &StandInShotOpponent();
}
