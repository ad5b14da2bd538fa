#pragma once
// What the simulation asks of the game above it. The referee answers for pots
// and ball contacts, stores nominations and keeps the ball-on code of the
// player on turn (which the ball snapshot files carry); the computer opponent
// says whether it is simulating and judges ball-in-hand positions. The rules
// and the opponent install their own; until they do, stand-ins referee
// nothing, keep the ball-on code themselves and simulate nothing.
#include <cstdint>

class RefereeLink {
public:
    virtual ~RefereeLink() = default;
    // A ball dropped into a pocket; returns a shot outcome (0 nothing to report).
    virtual int16_t PotBall(int16_t ball, int16_t pocket) = 0;
    // ball touched otherBall; returns a shot outcome (5 a foul).
    virtual int16_t FirstContact(int16_t ball, int16_t otherBall) = 0;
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
};

class OpponentLink {
public:
    virtual ~OpponentLink() = default;
    // The computer is searching its shot (simulating on the live table).
    virtual bool InComputerGo() const = 0;
    // True rejects the white's candidate position while placing it in the D.
    virtual bool BallInHandLineTest() = 0;
};

RefereeLink& ShotReferee();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallShotReferee(RefereeLink* referee);

OpponentLink& ShotOpponent();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallShotOpponent(OpponentLink* opponent);
