/*
 * Turns a game snapshot into bytes and back. Writer and reader walk the same untagged fields in
 * the same order, so a field's place alone gives its meaning. The reader fills a local snapshot
 * and refuses it at the first bad value, so a caller gets a checked snapshot or an error.
 * GameSnapshotSize ties the two together: the reader compares the real size with the one its
 * counts and names call for.
 */
#include "shell/game_snapshot_file.h"

#include <cmath>

#include "foundation/records.h"
#include "foundation/vector_records.h"
#include "platform/system/ansi.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"
#include "rules/players.h"

namespace {

constexpr int kVenueChars = 20;
// Fixed bytes of a file: everything but the balls, the cameras and the names.
constexpr qsizetype kFixedBytes = 262;
// Three 4-byte floats for the position and a 2-byte Boolean.
constexpr qsizetype kBallBytes = 14;

// ReadPlayer must mirror this order and these widths; a field added to both also changes
// kFixedBytes, once for each of the two players.
void WritePlayer(RecordWriter& w, const PlayerRecord& p) {
    w.String(p.Name);
    w.Integer(p.Score);
    w.Integer(p.HighBreak);
    w.Integer(p.PreviousHighBreak);
    w.Byte(p.Group);
    w.Byte(p.FoulsInARow);
    w.Boolean(p.IsComputer);
    w.Integer(p.BallOn);
    w.Boolean(p.Handicap);
}

PlayerRecord ReadPlayer(RecordReader& r) {
    PlayerRecord p;
    p.Name = r.String();
    p.Score = r.Integer();
    p.HighBreak = r.Integer();
    p.PreviousHighBreak = r.Integer();
    p.Group = r.Byte();
    p.FoulsInARow = r.Byte();
    p.IsComputer = r.Boolean();
    p.BallOn = r.Integer();
    p.Handicap = r.Boolean();
    return p;
}

[[noreturn]] void Refuse(const QString& what) {
    RaiseError(QStringLiteral("Invalid game state file: ") + what, 5);
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Turns are numbered 1 and 2; the field's name goes into the message.
void CheckTurn(const char* field, int16_t value) {
    if (value != 1 && value != 2)
        Refuse(QStringLiteral("%1 %2").arg(QLatin1String(field)).arg(value));
}

}  // namespace

// Names count by their ANSI bytes, not their QString characters. With 22 balls, 4 views and names
// of 5 and 3 bytes: 262 + 308 + 320 + 8 = 898.
qsizetype GameSnapshotSize(int balls, int views, const QString& name1, const QString& name2) {
    return kFixedBytes + kBallBytes * balls + kCameraRecordBytes * views +
           platform::ToAnsi(name1).size() + platform::ToAnsi(name2).size();
}

QByteArray WriteGameSnapshot(const GameSnapshot& s) {
    // Checked before anything is written; it also keeps the count within the 16-bit field below.
    if (s.balls.size() > kSnapshotMaxBalls) RaiseError(QStringLiteral("Subscript out of range"), 9);
    RecordWriter w;
    w.Byte(s.GameType);
    w.Byte(static_cast<uint8_t>(s.LevelDigit));
    w.Integer(s.IAmPlayer);
    w.Integer(s.StartingPlayer);
    w.Integer(s.SelectedCueBall);
    w.Integer(static_cast<int16_t>(s.balls.size()));
    for (const SnapshotBall& b : s.balls) {
        WriteVec3(w, b.position);
        w.Boolean(b.OnTable);
    }
    WriteShotRecord(w, s.shot);
    WriteCuePose(w, s.cue);
    w.Integer(s.CurrentPlayer);
    w.Integer(s.CurrentBreak);
    for (const PlayerRecord& p : s.players) WritePlayer(w, p);
    w.Boolean(s.ShotFouled);
    w.Boolean(s.FreeBallFlag);
    w.Boolean(s.FreeShotPending);
    w.Boolean(s.MissFlag);
    w.Integer(s.NominatedBall);
    w.Integer(static_cast<int16_t>(s.cameras.size()));
    for (const CameraRecord& c : s.cameras) WriteCameraRecord(w, c);
    w.FixedString(s.venue, kVenueChars);
    w.Boolean(s.Breakshot);
    return w.Data();
}

GameSnapshot ReadGameSnapshot(const QByteArray& bytes) {
    RecordReader r(bytes);
    GameSnapshot s;
    s.GameType = r.Byte();
    switch (s.GameType) {
    case 1: case 2: case 3: case 4: case 5: case 7: break;
    default: Refuse(QStringLiteral("game type %1").arg(s.GameType));
    }
    s.LevelDigit = static_cast<char>(r.Byte());
    if (s.LevelDigit < '1' || s.LevelDigit > '5')
        Refuse(QStringLiteral("level %1").arg(static_cast<int>(static_cast<uint8_t>(s.LevelDigit))));
    // The inner cast makes a byte such as 200 print as 200 and not as -56 where char is signed.
    s.IAmPlayer = r.Integer();
    CheckTurn("IAmPlayer", s.IAmPlayer);
    s.StartingPlayer = r.Integer();
    CheckTurn("StartingPlayer", s.StartingPlayer);
    s.SelectedCueBall = r.Integer();
    const int16_t n = r.Integer();
    if (n < 0 || n > kSnapshotMaxBalls) Refuse(QStringLiteral("%1 balls").arg(n));
    // With no balls the range 1 to n is empty, so a state of 0 balls is refused here too.
    if (s.SelectedCueBall < 1 || s.SelectedCueBall > n)
        Refuse(QStringLiteral("cue ball %1").arg(s.SelectedCueBall));
    // The count must fit the bytes left before the vector is sized: 22 balls need 308.
    if (r.Remaining() < kBallBytes * n) RaiseError(QStringLiteral("Input past end of file"), 62);
    s.balls.resize(static_cast<size_t>(n));
    for (SnapshotBall& b : s.balls) {
        b.position = ReadVec3(r);
        b.OnTable = r.Boolean();
        // Infinities and NaN are both refused.
        if (!Finite(b.position)) Refuse(QStringLiteral("a ball's position is not a number"));
    }
    s.shot = ReadShotRecord(r);
    s.cue = ReadCuePose(r);
    s.CurrentPlayer = r.Integer();
    CheckTurn("CurrentPlayer", s.CurrentPlayer);
    s.CurrentBreak = r.Integer();
    for (PlayerRecord& p : s.players) {
        p = ReadPlayer(r);
        // The two codes for any red and any colour are let through first; any other value must lie
        // from -1 to n.
        const bool code = p.BallOn == kBallOnAnyRed || p.BallOn == kBallOnAnyColour;
        if (!code && (p.BallOn < -1 || p.BallOn > n)) Refuse(QStringLiteral("ball on %1").arg(p.BallOn));
    }
    s.ShotFouled = r.Boolean();
    s.FreeBallFlag = r.Boolean();
    s.FreeShotPending = r.Boolean();
    s.MissFlag = r.Boolean();
    s.NominatedBall = r.Integer();
    // Unlike the cue ball, 0 is accepted here.
    if (s.NominatedBall < 0 || s.NominatedBall > n)
        Refuse(QStringLiteral("nominated ball %1").arg(s.NominatedBall));
    const int16_t v = r.Integer();
    if (v < 0 || v > kSnapshotMaxViews) Refuse(QStringLiteral("%1 views").arg(v));
    if (r.Remaining() < qsizetype(kCameraRecordBytes) * v)
        RaiseError(QStringLiteral("Input past end of file"), 62);
    s.cameras.reserve(static_cast<size_t>(v));
    for (int16_t i = 0; i < v; ++i) s.cameras.push_back(ReadCameraRecord(r));
    s.venue = r.FixedString(kVenueChars);
    s.Breakshot = r.Boolean();
    // This catches surplus bytes after the last field as well as a short file, so it has to follow
    // the reading of both names and counts.
    const qsizetype expected = GameSnapshotSize(n, v, s.players[0].Name, s.players[1].Name);
    if (bytes.size() != expected)
        Refuse(QStringLiteral("%1 bytes where its counts make %2").arg(bytes.size()).arg(expected));
    // Only the check uses the trimmed name; s.venue keeps its padding, and LoadState trims it
    // again. A blank venue passes here because LoadState answers it with its own message.
    const QString venue = s.venue.trimmed();
    if (!venue.isEmpty() && !platform::IsBareName(venue)) Refuse(QStringLiteral("venue ") + venue);
    return s;
}
