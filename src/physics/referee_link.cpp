#include "physics/referee_link.h"

namespace {

class StandInReferee : public RefereeLink {
public:
    int16_t PotBall(int16_t, int16_t) override { return 0; }
    int16_t FirstContact(int16_t, int16_t) override { return 0; }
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
    bool validwhitepositiom(const Vec3&) override { return true; }
    int16_t CurrentBreak() const override { return 0; }
    bool RespottedBlack() const override { return false; }
    bool FreeBallFlag() const override { return false; }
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

StandInReferee g_standInReferee;
RefereeLink* g_referee = &g_standInReferee;
StandInOpponent g_standInOpponent;
OpponentLink* g_opponent = &g_standInOpponent;

}  // namespace

RefereeLink& ShotReferee() { return *g_referee; }

void InstallShotReferee(RefereeLink* referee) {
    g_referee = referee ? referee : &g_standInReferee;
}

OpponentLink& ShotOpponent() { return *g_opponent; }

void InstallShotOpponent(OpponentLink* opponent) {
    g_opponent = opponent ? opponent : &g_standInOpponent;
}
