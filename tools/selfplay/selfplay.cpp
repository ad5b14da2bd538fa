// The self-play series: computers against computers at every pairing of
// levels (each level against itself and the next, Novice against Master),
// each game type one leg, breaks and player numbers swapped from frame to
// frame, one seed per frame. Prints a note per type and pairing: frames won,
// unfinished frames, legal pots per visit, fouls per frame and time per turn
// by level, and the wall time; the note is also written to selfplay-note.txt.
// Usage: selfplay [--types pool,nineball,snooker,shortsnooker,fullsnooker]
//                 [--frames N] [--turns N] [--pairings 1-1,1-5]
// --pairings keeps the named pairings only (levels 1 Novice .. 5 Master), so
// that a long series can run as several programs at once; the seeds stay
// those of the whole series.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "foundation/settings_table.h"
#include "opponent/self_play.h"
#include "platform/system/clock.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "context/game_context.h"

namespace {

struct GameKind {
    const char* key;
    const char* name;
    int32_t type;
};

const GameKind kKinds[] = {
    {"pool", "Pool", kPool},
    {"nineball", "9 Ball", kNineBall},
    {"snooker", "Test Snooker", kTestSnooker},
    {"shortsnooker", "Short Snooker", kShortSnooker},
    {"fullsnooker", "Full Snooker", kFullSnooker},
};

const char* kLevelNames[] = {"", "Novice", "Amateur", "Club", "Pro", "Master"};

struct Pairing {
    int16_t a, b;
};

QList<Pairing> Pairings() {
    QList<Pairing> out;
    for (int16_t l = 1; l <= 5; ++l) out.push_back({l, l});
    for (int16_t l = 1; l <= 4; ++l) out.push_back({l, static_cast<int16_t>(l + 1)});
    out.push_back({1, 5});
    return out;
}

// What a level did over the frames of one pairing ("a" and "b" sides).
struct Side {
    int won = 0;
    SelfPlayTally total;
};

bool CopyStartTable(const QString& built, const QString& program) {
    QDir().mkpath(program + QStringLiteral("tables"));
    for (const char* name : {"materials.dat", "tables/snooker7.scn", "tables/snooker7.set"}) {
        if (!QFile::copy(built + QString::fromLatin1(name), program + QString::fromLatin1(name)))
            return false;
    }
    return true;
}

void Add(SelfPlayTally& to, const SelfPlayTally& t) {
    to.turns += t.turns;
    to.strikes += t.strikes;
    to.fouls += t.fouls;
    to.legalPots += t.legalPots;
    to.visits += t.visits;
    to.thinkSeconds += t.thinkSeconds;
    to.longestTurnSeconds = std::max(to.longestTurnSeconds, t.longestTurnSeconds);
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList types = {QStringLiteral("pool"), QStringLiteral("nineball"), QStringLiteral("snooker")};
    int frames = 8;
    int turns = 1000;
    QStringList only;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--types")) types = args[++i].split(QLatin1Char(','));
        else if (args[i] == QStringLiteral("--frames")) frames = std::max(1, args[++i].toInt());
        else if (args[i] == QStringLiteral("--turns")) turns = std::max(1, args[++i].toInt());
        else if (args[i] == QStringLiteral("--pairings")) only = args[++i].split(QLatin1Char(','));
    }

    QTemporaryDir scratch;
    GameContext ctx;
    platform::FixedClock clock;
    platform::SetClock(&clock);
    ctx.foundation.ProgramFolder = scratch.path() + QStringLiteral("/program/");
    ctx.foundation.temppath = scratch.path() + QStringLiteral("/fm/");
    QDir().mkpath(ctx.foundation.temppath);
    if (!CopyStartTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"), ctx.foundation.ProgramFolder)) {
        std::fprintf(stderr, "selfplay: the built start table is missing\n");
        return 1;
    }
    ResetDefaultSettings(true);
    setupplayers();
    SelfPlay play;

    QString note;
    QTextStream out(&note);
    QElapsedTimer wall;
    wall.start();
    uint64_t seed = 1;
    for (const GameKind& kind : kKinds) {
        if (!types.contains(QLatin1String(kind.key))) continue;
        out << "== " << kind.name << " (" << frames << " frames per pairing, one leg)\n";
        for (const Pairing& pair : Pairings()) {
            if (!only.isEmpty() && !only.contains(QStringLiteral("%1-%2").arg(pair.a).arg(pair.b))) {
                seed += static_cast<uint64_t>(frames);
                continue;
            }
            QElapsedTimer pairTime;
            pairTime.start();
            Side a, b;
            int unfinished = 0;
            for (int f = 0; f < frames; ++f) {
                // Player numbers swap every frame, the breaker every second.
                const bool aIsTwo = f % 2 == 1;
                SelfPlaySetup setup;
                setup.gameType = kind.type;
                setup.levels = aIsTwo ? std::array<int16_t, 2>{pair.b, pair.a}
                                      : std::array<int16_t, 2>{pair.a, pair.b};
                setup.whostarts = static_cast<int16_t>((f / 2) % 2 + 1);
                setup.seed = seed++;
                setup.maxTurns = turns;
                const SelfPlayFrame r = play.PlayFrame(setup);
                const size_t ia = aIsTwo ? 2 : 1, ib = aIsTwo ? 1 : 2;
                Add(a.total, r.players[ia]);
                Add(b.total, r.players[ib]);
                if (!r.finished) ++unfinished;
                else if (r.winner == static_cast<int16_t>(ia)) ++a.won;
                else if (r.winner == static_cast<int16_t>(ib)) ++b.won;
                std::fprintf(stderr, "%s %s-%s frame %d: %s winner %d, %lld strikes\n", kind.name,
                             kLevelNames[pair.a], kLevelNames[pair.b], f + 1,
                             r.finished ? "over" : "unfinished", r.winner,
                             static_cast<long long>(r.strikes.size()));
            }
            out << kLevelNames[pair.a] << " v " << kLevelNames[pair.b] << ": won " << a.won << "-"
                << b.won << ", unfinished " << unfinished << "\n";
            for (const auto& [side, level] : {std::pair<const Side*, int16_t>{&a, pair.a}, {&b, pair.b}}) {
                const SelfPlayTally& t = side->total;
                out << QStringLiteral("  %1: legal pots per visit %2, fouls per frame %3, "
                                      "s per turn %4, longest %7 (%5 turns, %6 strikes)\n")
                           .arg(QLatin1String(kLevelNames[level]))
                           .arg(Ratio(t.legalPots, t.visits), 0, 'f', 2)
                           .arg(Ratio(t.fouls, frames), 0, 'f', 2)
                           .arg(Ratio(t.thinkSeconds, t.turns), 0, 'f', 3)
                           .arg(t.turns)
                           .arg(t.strikes)
                           .arg(t.longestTurnSeconds, 0, 'f', 3);
            }
            out << QStringLiteral("  wall time %1 s\n").arg(pairTime.elapsed() / 1000.0, 0, 'f', 1);
            out.flush();
        }
    }
    out << QStringLiteral("all: wall time %1 s\n").arg(wall.elapsed() / 1000.0, 0, 'f', 1);
    out.flush();
    QFile file(QStringLiteral("selfplay-note.txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(note.toUtf8());
    std::printf("%s", note.toLocal8Bit().constData());
    platform::SetClock(nullptr);
    return 0;
}
