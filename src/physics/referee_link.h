#pragma once
// What the simulation asks of the game above it. The referee answers for pots
// and ball contacts, stores nominations and keeps the ball-on code of the
// player on turn (which the ball snapshot files carry); the computer opponent
// says whether it is simulating and judges ball-in-hand positions. The rules
// and the opponent install their own; until they do, stand-ins referee
// nothing, keep the ball-on code themselves and simulate nothing.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

struct PhysicsWorld;

class RefereeLink {
public:
    virtual ~RefereeLink() = default;
    // A ball of world dropped into a pocket; returns a shot outcome (0
    // nothing to report).
    virtual int16_t PotBall(PhysicsWorld& world, int16_t ball, int16_t pocket) = 0;
    // ball touched otherBall in world; returns a shot outcome (5 a foul).
    virtual int16_t FirstContact(PhysicsWorld& world, int16_t ball, int16_t otherBall) = 0;
    virtual void NominateBall(int16_t ball) = 0;
    // The current shot is a foul (ShotFouled) and its foul value (worstfoul);
    // the simulation raises them when a ball leaves the table.
    virtual bool ShotFouled() const = 0;
    virtual void SetShotFouled(bool fouled) = 0;
    virtual int16_t worstfoul() const = 0;
    virtual void Setworstfoul(int16_t value) = 0;
    // The ball-on code of the player on turn.
    virtual int16_t BallOn() const = 0;
    virtual void SetBallOn(int16_t code) = 0;

    // What the contact reaction and the guides read and mark of the shot.
    // The cue struck a ball other than the white.
    virtual void SetWrongBallStruck(bool wrong) = 0;
    // The first ball the white touched in this shot, 0 none.
    virtual int16_t FirstBallHit() const = 0;
    // The referee's foul call has been queued for this shot.
    virtual void SetFoulSoundPlayed(bool played) = 0;
    // The skill level of the game in play (1 Novice .. 5 Master).
    virtual int16_t Level() const = 0;
    // The game in play is one of the snooker family.
    virtual bool SnookerGame() const = 0;
    // The placement rule: the white may be placed at position.
    virtual bool validwhitepositiom(const Vec3& position) = 0;

    // What the guides read of the game: the points of the current visit,
    // the respotted black, the free ball, and the per-shot record that a
    // guide clears as the strike does (cushion counters apart).
    virtual int16_t CurrentBreak() const = 0;
    virtual bool RespottedBlack() const = 0;
    virtual bool FreeBallFlag() const = 0;
    virtual void ResetShotRecord() = 0;
};

class OpponentLink {
public:
    virtual ~OpponentLink() = default;
    // The computer is searching its shot (simulating on the live table).
    virtual bool InComputerGo() const = 0;
    // True rejects the white's candidate position while placing it in the D.
    virtual bool BallInHandLineTest() = 0;
    // How far the rack has been broken up; above 20 the ball-ball impulse
    // grows less than linearly with the cut.
    virtual int16_t packDevelopment() const = 0;
};

// The stand-ins a world reaches until it is linked.
RefereeLink& StandInShotReferee();
OpponentLink& StandInShotOpponent();

// The live world's links (physics_world.h).
RefereeLink& ShotReferee();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallShotReferee(RefereeLink* referee);

OpponentLink& ShotOpponent();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallShotOpponent(OpponentLink* opponent);
