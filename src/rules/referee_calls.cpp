#include "rules/referee_calls.h"

#include "physics/table_state.h"
#include "platform/system/program_error.h"
#include "rules/referee_state.h"

int16_t PotBall(int16_t ball, int16_t pocket) {
    TableState& table = Table();
    BallRecord& b = table.Ball(ball);
    if (pocket < 1 || pocket >= static_cast<int>(table.Pockets.size())) {
        RaiseError(QStringLiteral("Subscript out of range"), 9);
    }
    b.OnTable = false;
    b.Position = table.Pockets[static_cast<size_t>(pocket)].Centre;
    b.AtRest = true;

    RefereeState& ref = Referee();
    if (ref.PottedCount == INT16_MAX) RaiseError(QStringLiteral("Overflow"), 6);
    ++ref.PottedCount;
    ref.PottedBalls.resize(static_cast<size_t>(ref.PottedCount) + 1);
    ref.PottedBalls[static_cast<size_t>(ref.PottedCount)] = ball;

    const int16_t outcome = 0;
    b.Velocity = Vec3{};
    return outcome;
}

int16_t FirstContact(int16_t ball, int16_t otherBall) {
    RefereeState& ref = Referee();
    // Real shots never reset the count, so a long session would overflow it;
    // it stays at its largest value instead (only trials, which start from 0,
    // read it).
    if (ref.ContactCount < INT16_MAX) ++ref.ContactCount;
    if (ref.FirstBallHit == 0 && ball == 1) ref.FirstBallHit = otherBall;
    return 0;
}

void NominateBall(int16_t ball) { Referee().NominatedBall = ball; }

int16_t RulesReferee::BallOn() const {
    RefereeState& ref = Referee();
    return ref.Player(ref.CurrentPlayer).BallOn;
}

void RulesReferee::SetBallOn(int16_t code) {
    RefereeState& ref = Referee();
    ref.Player(ref.CurrentPlayer).BallOn = code;
}

bool RulesReferee::ShotFouled() const { return Referee().ShotFouled; }

void RulesReferee::SetShotFouled(bool fouled) { Referee().ShotFouled = fouled; }

int16_t RulesReferee::worstfoul() const { return Referee().worstfoul; }

void RulesReferee::Setworstfoul(int16_t value) { Referee().worstfoul = value; }

void RulesReferee::SetWrongBallStruck(bool wrong) { Referee().WrongBallStruck = wrong; }

int16_t RulesReferee::FirstBallHit() const { return Referee().FirstBallHit; }

void RulesReferee::SetFoulSoundPlayed(bool played) { Referee().FoulSoundPlayed = played; }

int16_t RulesReferee::Level() const { return Referee().CurrentGame.Level; }

bool RulesReferee::validwhitepositiom(const Vec3&) { return true; }

int16_t RulesReferee::CurrentBreak() const { return Referee().CurrentBreak; }

bool RulesReferee::RespottedBlack() const { return Referee().RespottedBlack; }

bool RulesReferee::FreeBallFlag() const { return Referee().FreeBallFlag; }

void RulesReferee::ResetShotRecord() {
    RefereeState& ref = Referee();
    ref.ContactCount = 0;
    ref.PottedBalls.assign(1, 0);
    ref.PottedCount = 0;
    ref.worstfoul = 0;
    ref.FirstBallHit = 0;
    ref.ShotFouled = false;
    ref.MissFlag = false;
}
