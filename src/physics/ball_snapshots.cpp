/*
 * Keeps copies of the balls in two ways: whole records in memory slots, and selected fields in
 * numbered files. PutBalls and Getballs copy between the live table and a slot of the installed
 * set, while the file pair goes through WriteBallEntry and ReadBallEntry and carries the referee's
 * ball-on code as well. Neither store notes how many balls it holds, so NumBalls must be the same
 * when saving and when restoring.
 */
#include "physics/ball_snapshots.h"

#include <QFile>

#include "foundation/foundation_state.h"
#include "foundation/profiler.h"
#include "foundation/records.h"
#include "foundation/vector_records.h"
#include "physics/referee_link.h"
#include "platform/system/file_paths.h"

namespace {

BallSnapshots g_builtinSnapshots;
BallSnapshots* g_snapshots = &g_builtinSnapshots;

// Goes through Snapshots() on each call, so PutBalls and Getballs follow whichever set is
// installed at the time.
std::array<BallRecord, MaxBalls + 1>& Slot(int16_t slot) {
    if (slot < 0 || slot >= kBallSnapshotSlots) {
        RaiseError(QStringLiteral("Subscript out of range"), 9);
    }
    return Snapshots().Slots[static_cast<size_t>(slot)];
}

// The order of these calls is the file format, and ReadBallEntry must mirror it: 2 + 12 + 12 + 2 +
// 2 + 4 + 2 + 8 + 2 = 46 bytes.
void WriteBallEntry(RecordWriter& w, const BallRecord& b) {
    w.Boolean(b.OnTable);
    WriteVec3(w, b.Position);
    WriteVec3(w, b.Velocity);
    w.Boolean(b.AtRest);
    w.Boolean(b.Respot);
    w.Single(b.EventTime);
    w.Boolean(b.Supported);
    WriteVec2(w, b.SpinOffset);
    w.Boolean(b.RestingInPocket);
}

void ReadBallEntry(RecordReader& r, BallRecord& b) {
    b.OnTable = r.Boolean();
    b.Position = ReadVec3(r);
    b.Velocity = ReadVec3(r);
    b.AtRest = r.Boolean();
    b.Respot = r.Boolean();
    b.EventTime = r.Single();
    b.Supported = r.Boolean();
    b.SpinOffset = ReadVec2(r);
    b.RestingInPocket = r.Boolean();
}

}  // namespace

BallSnapshots& Snapshots() { return *g_snapshots; }

// Only the pointer is stored, so an installed set must stay alive until another one, or nullptr,
// replaces it.
void InstallSnapshots(BallSnapshots* snapshots) {
    g_snapshots = snapshots ? snapshots : &g_builtinSnapshots;
}

void PutBalls(int16_t slot) {
    ProfileStart(ProfileId::PutBalls);
    auto& balls = Slot(slot);
    TableState& table = Table();
    // Entries above NumBalls keep whatever an earlier call left in the slot.
    for (int i = 1; i <= table.NumBalls; ++i) balls.at(static_cast<size_t>(i)) = table.Ball(i);
    ProfileStop(ProfileId::PutBalls);
}

void Getballs(int16_t slot) {
    ProfileStart(ProfileId::GetBalls);
    const auto& balls = Slot(slot);
    TableState& table = Table();
    for (int i = 1; i <= table.NumBalls; ++i) table.Ball(i) = balls.at(static_cast<size_t>(i));
    ProfileStop(ProfileId::GetBalls);
}

QString BallFileName(int16_t n) {
    return platform::FindFile(Shared().temppath + QStringLiteral("Balls") + QString::number(n) +
                              QStringLiteral(".tmp"));
}

void SaveBallsToFile(int16_t n) {
    TableState& table = Table();
    RecordWriter w;
    for (int i = 1; i <= table.NumBalls; ++i) WriteBallEntry(w, table.Ball(i));
    w.Integer(ShotReferee().BallOn());

    // Opened for reading too, so that the file is not truncated first.
    QFile file(BallFileName(n));
    // Writing starts at byte 0, and a short write counts as a failure too: 22 balls must give 22 *
    // 46 + 2 = 1014 bytes.
    if (!file.open(QIODevice::ReadWrite) || file.write(w.Data()) != w.Size()) {
        RaiseError(QStringLiteral("Path/File access error"), 75);
    }
}

void LoadBallsFromFile(int16_t n) {
    QFile file(BallFileName(n));
    if (!file.exists()) RaiseError(QStringLiteral("File not found"), 53);
    if (!file.open(QIODevice::ReadOnly)) RaiseError(QStringLiteral("Path/File access error"), 75);
    RecordReader r(file.readAll());

    // Read into a copy first: a short file leaves the table as it was.
    TableState& table = Table();
    auto balls = table.Balls;
    for (int i = 1; i <= table.NumBalls; ++i) {
        table.Ball(i);  // the index check
        ReadBallEntry(r, balls[static_cast<size_t>(i)]);
    }
    // Found by position alone: with 10 balls it is read at byte 460, right after the tenth entry.
    const int16_t ballOn = r.Integer();
    // Both kinds of data have been read by now, so a short file can change neither the table nor
    // the referee.
    table.Balls = balls;
    ShotReferee().SetBallOn(ballOn);
}
