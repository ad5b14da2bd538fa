#pragma once
// The referee's answers to the simulation while a shot runs, for live shots
// and the computer's trials alike: a ball dropping into a pocket and a ball
// touching another. Each records the shot (first ball hit, balls potted,
// contacts), judges the pot or contact by the game type's rules (fouls,
// foul value, points, respot flags) and returns a shot outcome that lets a
// trial stop early. Nothing here is shown.
#include <cstdint>

#include "physics/referee_link.h"

struct RefereeState;

// Shot outcomes.
constexpr int16_t kOutcomeWrongFirstBall = 5;
constexpr int16_t kOutcomeWhitePotted = 6;
constexpr int16_t kOutcomeWrongBallPotted = 7;
constexpr int16_t kOutcomeNotTheBallHit = 8;
constexpr int16_t kOutcomeOtherGroupPotted = 20;
constexpr int16_t kOutcomeBlackTooSoon = 21;
constexpr int16_t kOutcomeSlowPot = 22;

// The calls below judge by the referee state that world's referee link
// holds (RefereeOf).

// The ball of world drops into pocket: parked at the pocket's centre at rest, the
// pocket sound, the trial's stray-pot record, the shot's potted balls, the
// pot rule of the game type; a ball dropping slower than 0.1 m/s (its
// velocity times the frame rate) with nothing else to report gives a slow
// pot. The ball's velocity is zeroed.
int16_t PotBall(PhysicsWorld& world, int16_t ball, int16_t pocket);
// ball touched otherBall (each contact of two balls gives two calls):
// counts the contact; the white's first contact becomes FirstBallHit and is
// judged against the ball on.
int16_t FirstContact(PhysicsWorld& world, int16_t ball, int16_t otherBall);
// Records the ball nominated as free ball or colour on (0 clears it); on
// line the player on turn tells the opponent when it changed. A number
// outside 0..NumReds + 7 (which a peer can send) is reported, shown, and
// the nomination keeps its value.
void NominateBall(RefereeState& referee, int16_t ball);

// The referee as the simulation reaches it: the rules judging by one
// referee state. The game's live world links one bound to the game's
// referee; a trial links one bound to its own copy of that state.
class RulesReferee final : public RefereeLink {
public:
    explicit RulesReferee(RefereeState& state) : state_(&state) {}
    RefereeState& State() const { return *state_; }
    int16_t PotBall(PhysicsWorld& world, int16_t ball, int16_t pocket) override {
        return ::PotBall(world, ball, pocket);
    }
    int16_t FirstContact(PhysicsWorld& world, int16_t ball, int16_t otherBall) override {
        return ::FirstContact(world, ball, otherBall);
    }
    void NominateBall(int16_t ball) override { ::NominateBall(*state_, ball); }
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
    bool SnookerGame() const override;
    // The ball-in-hand placement rule (white_placement.h).
    bool validwhitepositiom(const Vec3& position) override;
    int16_t CurrentBreak() const override;
    bool RespottedBlack() const override;
    bool FreeBallFlag() const override;
    // What a guide run clears before it strikes, as the strike does: the
    // first-contact counter, the potted balls, the foul and its value, the
    // first ball hit and the miss.
    void ResetShotRecord() override;

private:
    RefereeState* state_;
};

// The referee state that world's referee link judges by; a world linked to
// no rules referee (a stand-in) is judged by the game's installed referee.
RefereeState& RefereeOf(const PhysicsWorld& world);
