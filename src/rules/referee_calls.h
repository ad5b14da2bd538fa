#pragma once
// The referee's answers to the simulation while a shot runs: a ball dropping
// into a pocket, a ball touching another, a nomination. These are the least
// forms the simulation needs: they keep the record of the shot (what was hit
// first, what was potted, how many contacts) but apply no rule yet.
#include <cstdint>

#include "physics/referee_link.h"

// The ball drops into pocket: it leaves the table, is parked at the pocket's
// centre at rest, is added to the shot's potted balls and stops. Returns the
// shot outcome (0).
int16_t PotBall(int16_t ball, int16_t pocket);
// ball touched otherBall (each contact of two balls gives two calls): counts
// the contact; the white's first contact becomes FirstBallHit. Returns the
// shot outcome (0).
int16_t FirstContact(int16_t ball, int16_t otherBall);
// Stores the ball nominated as free ball or as the colour on.
void NominateBall(int16_t ball);

// The referee as the simulation reaches it.
class RulesReferee : public RefereeLink {
public:
    int16_t PotBall(int16_t ball, int16_t pocket) override { return ::PotBall(ball, pocket); }
    int16_t FirstContact(int16_t ball, int16_t otherBall) override {
        return ::FirstContact(ball, otherBall);
    }
    void NominateBall(int16_t ball) override { ::NominateBall(ball); }
    bool ShotFouled() const override;
    void SetShotFouled(bool fouled) override;
    int16_t worstfoul() const override;
    void Setworstfoul(int16_t value) override;
    // The ball-on code of the player on turn (CurrentPlayer).
    int16_t BallOn() const override;
    void SetBallOn(int16_t code) override;
    void SetWrongBallStruck(bool wrong) override;
    int16_t FirstBallHit() const override;
    void SetFoulSoundPlayed(bool played) override;
    // The skill level of the game in play.
    int16_t Level() const override;
    // The mouse's placement rule answers here once shot control has it;
    // until then every position is allowed.
    bool validwhitepositiom(const Vec3& position) override;
    int16_t CurrentBreak() const override;
    bool RespottedBlack() const override;
    bool FreeBallFlag() const override;
    // What a guide run clears before it strikes, as the strike does: the
    // first-contact counter, the potted balls, the foul and its value, the
    // first ball hit and the miss.
    void ResetShotRecord() override;
};
