/*
 * Supplies the doubles and the fixture that the message box tests run on. The recorders append a
 * text for a call to a string list, so a test compares whole sequences of calls and answers
 * queries through plain public fields. The fixture's constructor hands pointers to its own members
 * to the global Install functions and the clock. Its destructor closes the boxes while those
 * doubles are still in place, and only then takes them out again. Tests reach open boxes through
 * their slots and compare the lists exactly, or with InOrder where other entries may come between.
 */
#pragma once
// The message boxes on a fresh game context under the virtual display, with
// the referee's window, link and opponent recorders, a recording main window
// for the modes (the engine exists), recorded neighbour calls and the fixed
// clock. Every box left open is closed and deleted afterwards.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <gtest/gtest.h>

#include "modes_recorder.h"
#include "online/link/exit_program.h"
#include "platform/system/clock.h"
#include "platform/system/program_error.h"
#include "rules/rules_recorders.h"
#include "shell/action_calls.h"
#include "shell/message_boxes.h"
#include "shell/stack_form.h"

class RecordingActions : public ActionCalls {
public:
    void NextPlayer() override {
        calls << QStringLiteral("NextPlayer");
        // The call is recorded before the error is raised, so a failing NextPlayer still shows in
        // calls.
        if (failNextPlayer) RaiseError(QStringLiteral("Object variable not set"), 91);
    }
    void reportwin(int16_t winner, bool flag) override {
        calls << QStringLiteral("reportwin %1 %2").arg(winner).arg(flag ? 1 : 0);
    }
    void StartGameFetch() override { calls << QStringLiteral("StartGameFetch"); }
    void StartGameIdRequest() override { calls << QStringLiteral("StartGameIdRequest"); }
    // A query leaves no entry in calls, so asking it any number of times cannot upset an expected
    // sequence.
    bool GameDataBufferEmpty() const override { return bufferDrains; }
    void StopSpectating() override {
        calls << QStringLiteral("StopSpectating");
        // Ends spectating on the link recorder as well, so code that runs after this call sees the
        // changed state. Without a link only the call is recorded.
        if (link) link->spectating = false;
    }
    void ResetODGQue() override { calls << QStringLiteral("ResetODGQue"); }
    void CloseRoomSocket() override { calls << QStringLiteral("CloseRoomSocket"); }
    void EnableSendData() override { calls << QStringLiteral("EnableSendData"); }
    void I_am_Click() override { calls << QStringLiteral("I_am_Click"); }
    void MnuWaitingRoom_Click() override { calls << QStringLiteral("MnuWaitingRoom_Click"); }
    void CancelChallenge() override { calls << QStringLiteral("CancelChallenge"); }
    void WithDrawChallenge() override { calls << QStringLiteral("WithDrawChallenge"); }
    void EnableStatusAndSend() override { calls << QStringLiteral("EnableStatusAndSend"); }
    void AllowChallenges() override { calls << QStringLiteral("AllowChallenges"); }
    void IssueNewGameChallenge() override { calls << QStringLiteral("IssueNewGameChallenge"); }
    void showsnookerscoresandbreak() override { calls << QStringLiteral("showsnookerscoresandbreak"); }
    void EndActionReplay() override { calls << QStringLiteral("EndActionReplay"); }
    void OpenWebAddress(const QString& url) override { calls << QStringLiteral("open ") + url; }

    bool bufferDrains = true;
    bool failNextPlayer = false;
    // Not owned. The fixture points it at its own link recorder, and it stays null when the class
    // is used alone.
    RecordingLink* link = nullptr;
    QStringList calls;
};

// Leaving and conceding: the flags raised, the room closed, the reason
// asked for, the probe's answer.
class RecordingLeaving : public LeavingCalls {
public:
    void SetQuitComputerGo() override { calls << QStringLiteral("QuitComputerGo"); }
    void SetProgramEnding() override { calls << QStringLiteral("ProgramEnding"); }
    void CloseRoomSocket() override { calls << QStringLiteral("CloseRoomSocket"); }
    QString InputBox(const QString& prompt, const QString& title, const QString& Default) override {
        // The title goes into calls and the prompt into a list of its own, so the order of calls
        // can be compared without the long prompt text.
        calls << QStringLiteral("InputBox ") + title;
        prompts << prompt;
        // A default text that is not empty fails the running test but does not stop it, and the
        // call still returns reason.
        EXPECT_TRUE(Default.isEmpty());
        return reason;
    }
    bool InternetConnected() override {
        calls << QStringLiteral("InternetConnected");
        return internet;
    }
    void checkforgameover(bool conceded) override {
        calls << QStringLiteral("checkforgameover %1").arg(conceded ? 1 : 0);
    }

    QString reason;
    bool internet = true;
    QStringList calls;
    QStringList prompts;
};

// Kept apart from testing::Test, so a test class names both as bases and TEST_F gets its suite
// from there.
class MessageBoxFixture : protected RulesRecorders {
protected:
    MessageBoxFixture() {
        platform::SetClock(&clock);
        InstallModeWindow(&modeWindow);
        InstallActionCalls(&actions);
        InstallLeavingCalls(&leaving);
        actions.link = &link;
        SetupHelpText();
        setupplayers();
    }
    ~MessageBoxFixture() {
        // An empty caption closes every box. The deferred deletions are then delivered by hand,
        // since no event loop runs here to do it. Both steps come before the doubles are removed,
        // because the members they point to are still alive at this point.
        ClearMessage(QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InstallActionCalls(nullptr);
        InstallLeavingCalls(nullptr);
        InstallModeWindow(nullptr);
        platform::SetClock(nullptr);
    }

    // The box in slot i.
    StackForm* Slot(int i) { return Boxes().StackedForms.at(static_cast<size_t>(i)); }
    // Stacked is the highest slot in use, not the number of open boxes. After a box takes over a
    // freed slot 2 of 5, Last() still gives slot 5 and not the newest box.
    StackForm* Last() { return Slot(Boxes().Stacked); }
    // Deferred deletions run, as at the frame loop's pump.
    static void Pump() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }
    // The names of the visible buttons, top row first.
    static QStringList VisibleButtons(const StackForm& box) {
        // The order of this table is the order of the result; positions on the box are not looked
        // at.
        const std::pair<const char*, QWidget*> all[] = {
            {"BtnOp4", box.BtnOp4},       {"BtnOp1", box.BtnOp1},   {"BtnOp2", box.BtnOp2},
            {"BtnOp3", box.BtnOp3},       {"BtnWithDraw", box.BtnWithDraw}, {"BtnCancel", box.BtnCancel},
            {"YesButton", box.YesButton}, {"NoButton", box.NoButton}, {"OKButton", box.OKButton},
        };
        QStringList shown;
        // isVisibleTo asks whether the button would show if its box did, so the answer does not
        // depend on the box itself being on screen.
        for (const auto& [name, w] : all)
            if (w->isVisibleTo(&box)) shown << QString::fromLatin1(name);
        return shown;
    }

    GameContext ctx;
    TestFolders folders;
    platform::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(13, 0, 0))};
    RecordingModeWindow modeWindow;
    RecordingActions actions;
    RecordingLeaving leaving;
};

// Each of expected appears in list, in this order (other entries may come between).
inline ::testing::AssertionResult InOrder(const QStringList& list, const QStringList& expected) {
    qsizetype at = 0;
    for (const QString& e : expected) {
        // The search starts after the previous match, so a repeated name needs as many entries.
        // With list A, B, A and expected A, A the matches are at 0 and 2; with list A, B the
        // second search gives -1 and fails.
        at = list.indexOf(e, at);
        if (at < 0)
            return ::testing::AssertionFailure()
                   << "\"" << e.toStdString() << "\" missing or out of order in: " << list.join(" | ").toStdString();
        ++at;
    }
    return ::testing::AssertionSuccess();
}
