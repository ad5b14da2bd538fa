#pragma once
// Recording stand-ins for what the referee asks of the window, the on-line
// link and the computer opponent, and a fixture that installs them on a
// game context with a 3.66 m table frame along x.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <mutex>

#include "foundation/log.h"
#include "foundation/settings_table.h"
#include "foundation/window_services.h"
#include "rules/opponent_calls.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"
#include "context/game_context.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

struct PhysicsWorld;

class RecordingRulesWindow : public RulesWindow {
public:
    int32_t mode() const override { return currentMode; }
    // The mode is also kept where the program keeps it (Modes()), for the
    // code that reads it there.
    void Setmode(int32_t m, int16_t NewPointer, bool SaveUndo) override {
        currentMode = m;
        Modes().mode = m;
        modes << QStringLiteral("%1 %2 %3").arg(m).arg(NewPointer).arg(SaveUndo ? 1 : 0);
        if (Referee().JudgingShot) ++modesWhileJudging;
    }
    void EnableGames(bool v) override {
        gamesEnabled = v;
        ++enableGamesCalls;
    }
    void SetMenuEnabled(const QString& item, bool enabled) override { menuEnabled[item] = enabled; }
    void SetMenuChecked(const QString& item, bool checked) override { menuChecked[item] = checked; }
    bool MenuChecked(const QString& item) const override { return menuChecked.value(item, false); }
    void NewGame_Click() override { ++newGames; }
    bool EditingTable() const override { return editing; }
    void SetRefreshPanel() override { ++panelRefreshes; }
    double ResizedAt() const override { return resizedAt; }
    void SetResizedAt(double t) override { resizedAt = t; }
    void FocusTextbox() override { ++textboxFocus; }
    QString Iam() const override { return iam; }
    // Modes set while the referee judged a shot (the received commands wait then).
    int modesWhileJudging = 0;
    bool HandFlag() const override { return hand; }
    void saveState(const QString& file) override { savedStates << file; }
    long MyMsgBox3(const QString& prompt, const QString& title, long op1, const QString& t1, long op2,
                   const QString& t2, long op3, const QString& t3) override {
        threeButtonBoxes.push_back({prompt, title, {op1, op2, op3}, {t1, t2, t3}});
        return 0;
    }
    void redraw(bool DontCycle) override { redraws << DontCycle; }
    void ConfirmQuit(bool quit) override { quitConfirmations << quit; }
    void SetMousePointer(int16_t pointer) override { pointers << pointer; }
    void ReleaseCursorClip() override { ++clipReleases; }
    bool Minimised() const override { return minimised; }
    void FlashTaskbar() override { ++taskbarFlashes; }

    // Ticked items, in name order.
    QStringList Ticked() const {
        QStringList on;
        for (auto it = menuChecked.cbegin(); it != menuChecked.cend(); ++it)
            if (it.value()) on << it.key();
        on.sort();
        return on;
    }

    int32_t currentMode = 0;
    QStringList modes;
    bool gamesEnabled = false;
    int enableGamesCalls = 0;
    QHash<QString, bool> menuEnabled;
    QHash<QString, bool> menuChecked;
    int newGames = 0;
    bool editing = false;
    int panelRefreshes = 0;
    double resizedAt = 0;
    int textboxFocus = 0;
    QString iam = QStringLiteral("Me");
    bool hand = false;
    QStringList savedStates;
    struct ThreeButtonBox {
        QString prompt;
        QString title;
        QList<long> ops;
        QStringList captions;
    };
    std::vector<ThreeButtonBox> threeButtonBoxes;
    QList<bool> redraws;
    QList<bool> quitConfirmations;
    QList<int> pointers;
    int clipReleases = 0;
    bool minimised = false;
    int taskbarFlashes = 0;
};

// Every send as "channel: text".
class RecordingLink : public RulesLink {
public:
    int32_t UserID() const override { return userId; }
    int32_t MyIndex() const override { return myIndex; }
    bool Spectating() const override { return spectating; }
    bool ConnectedToRoom() const override { return connectedToRoom; }
    void SendWinSocketData(const QString& l) override { sends << QStringLiteral("result: ") + l; }
    void SendGameServerData(const QString& l) override { sends << QStringLiteral("game server: ") + l; }
    void SendUdpData(const QString& l) override { sends << QStringLiteral("relay: ") + l; }
    void SendGameState(int32_t id, const QString& file) override {
        sends << QStringLiteral("game state: %1 %2").arg(id).arg(file);
    }
    void QGameData(const QString& l) override { sends << QStringLiteral("opponent: ") + l; }
    void SetConnectedForGame(bool connected) override {
        sends << QStringLiteral("connected for game: %1").arg(connected ? 1 : 0);
    }
    void reportwin(int16_t winner, bool test) override {
        sends << QStringLiteral("reportwin: %1%2").arg(winner).arg(test ? QStringLiteral(" test") : QString());
    }
    bool NoResponseWarned() const override { return noResponseWarned; }
    bool OpponentStrikeWaiting() const override { return strikeWaiting; }

    int32_t userId = 0;
    int32_t myIndex = 0;
    bool spectating = false;
    bool connectedToRoom = false;
    bool noResponseWarned = false;
    bool strikeWaiting = false;
    QStringList sends;
};

// Finds a pot on the balls given scores for. Trials played side by side
// score their spots on several threads at once: the record is kept under a
// lock (its order is the order of the asks only when trials run one by one).
class RecordingOpponent : public OpponentCalls {
public:
    void ResetThinking() override { ++resets; }
    void ScoreCueBallSpot(PhysicsWorld&, int16_t ball, float minCos, float& value, bool& found) override {
        const std::lock_guard<std::mutex> hold(lock);
        asked << ball;
        tolerances << minCos;
        auto it = scores.find(ball);
        found = it != scores.end();
        if (found) value = it->second;
    }
    void AutoPlaceCueBall() override { ++autoPlacements; }
    int resets = 0;
    int autoPlacements = 0;
    QList<int> asked;
    QList<float> tolerances;
    std::map<int, float> scores;
    std::mutex lock;
};

// The installed recorders; the table frame of a 3.66 m table along x with
// the side axis (0, -1, 0) and a ball radius of 0.03125.
class RulesRecorders {
protected:
    RulesRecorders() {
        SetWindowServices(&window);
        InstallRulesWindow(&ui);
        InstallGameLink(&link);
        InstallOpponentCalls(&opponent);
        ResetLogForTests();
    }
    ~RulesRecorders() {
        SetWindowServices(nullptr);
        InstallRulesWindow(nullptr);
        InstallGameLink(nullptr);
        InstallOpponentCalls(nullptr);
        ResetLogForTests();
    }

    RecordingWindow window;
    RecordingRulesWindow ui;
    RecordingLink link;
    RecordingOpponent opponent;
};

static inline void UseLongTableFrame(GameContext& ctx) {
    TableFrame& frame = ctx.inPlay.TableFrame;
    frame.FootPoint = {-1.83f, 0, 0};
    frame.HeadPoint = {1.83f, 0, 0};
    frame.TableAxis = {1, 0, 0};
    frame.SideAxis = {0, -1, 0};
    ctx.settings[10].value = 62.5f;
}

class RulesFixture : protected RulesRecorders {
protected:
    RulesFixture() {
        setupplayers();
        UseLongTableFrame(ctx);
    }

    GameContext ctx;
    TestFolders folders;
};
