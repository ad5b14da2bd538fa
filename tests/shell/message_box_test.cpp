/*
 * Opens message boxes through MyMsgBox, MyMsgBox3, MyMsgBox4 and WelcomeQuestion, calls the click
 * handlers directly, and compares the result with the recorders' lists, the stored settings and
 * the state of the box. The number passed as the kind decides between a box with certain buttons
 * and a line in the help view. Boxes sit in numbered slots counted from 1, and a closed box stays
 * readable there until its deferred deletion runs, which is why many checks read Closed() after a
 * click. The recorded help lines and calls add up within a test, so loops clear them between
 * cases.
 */
#include <QLabel>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/log.h"
#include "message_box_fixture.h"
#include "rules/players.h"
#include "shell/stack_button.h"

namespace {

// The fixture is named first, so its part is built before the Test part and taken down after it.
class MessageBoxTest : public MessageBoxFixture, public ::testing::Test {};

// The answer codes for Yes and No. A code left at 0 runs nothing, so Codes(30) would give only Yes
// an effect.
MsgBoxOptions Codes(long yes, long no = 0) {
    MsgBoxOptions o;
    o.yesop = yes;
    o.noop = no;
    return o;
}

// Runs the six kinds through one loop, then checks the pixel positions on a single box, since the
// hidden buttons have their places too.
TEST_F(MessageBoxTest, EachKindShowsItsButtonsAtTheirPlaces) {
    struct Case {
        const char* name;
        std::function<void()> open;
        QStringList buttons;
        QString helpLine;
    } cases[] = {
        {"information", [] { MyMsgBox(QStringLiteral("Note"), 0, QStringLiteral("T")); },
         {QStringLiteral("OKButton")}, QStringLiteral("yesNo: Note")},
        {"question", [] { MyMsgBox(QStringLiteral("Sure?"), 4, QStringLiteral("T")); },
         {QStringLiteral("YesButton"), QStringLiteral("NoButton")}, QStringLiteral("yesNo: Sure?")},
        {"with cancel", [] { MyMsgBox(QStringLiteral("Play?"), 101, QStringLiteral("T")); },
         {QStringLiteral("BtnCancel"), QStringLiteral("YesButton"), QStringLiteral("NoButton")},
         QStringLiteral("yesNo: Play?")},
        {"challenge", [] { MyMsgBox(QStringLiteral("Waiting"), 100, QStringLiteral("T")); },
         {QStringLiteral("BtnWithDraw")}, QStringLiteral("yesNo: Waiting")},
        {"three", [] {
             MyMsgBox3(QStringLiteral("Which?"), QStringLiteral("T"), 10, QStringLiteral("a"), 15,
                       QStringLiteral("b"), 16, QStringLiteral("c"));
         },
         {QStringLiteral("BtnOp1"), QStringLiteral("BtnOp2"), QStringLiteral("BtnOp3")}, QString()},
        {"four", [] {
             MyMsgBox4(QStringLiteral("How?"), QStringLiteral("T"), 26, QStringLiteral("a"), 29,
                       QStringLiteral("b"), 34, QStringLiteral("c"), 33, QStringLiteral("d"));
         },
         {QStringLiteral("BtnOp4"), QStringLiteral("BtnOp1"), QStringLiteral("BtnOp2"), QStringLiteral("BtnOp3")},
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the list does not clear the recorder's memory of the text shown last, so the
        // prompts that expect a help line must differ from one case to the next.
        modeWindow.help.clear();
        c.open();
        StackForm* box = Last();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(VisibleButtons(*box), c.buttons);
        // An empty helpLine stands for no line at all: the boxes with three or four choices leave
        // the help view alone here.
        EXPECT_EQ(modeWindow.help, c.helpLine.isEmpty() ? QStringList() : QStringList{c.helpLine});
        EXPECT_EQ(box->windowTitle(), QStringLiteral("T"));
        EXPECT_EQ(box->size(), QSize(408, 163));  // 6120 by 2445 twips
        ClearMessage(QString());
    }

    MyMsgBox(QStringLiteral("Play?"), 101, QStringLiteral("T"));
    const StackForm& box = *Last();
    // Twips over 15 to the pixel: Yes at 1200, 1920; No at 3180; OK at 5220;
    // Cancel level with Yes, 20 twips right of No's right edge (4775).
    EXPECT_EQ(box.YesButton->geometry(), QRect(80, 128, 109, 25));
    EXPECT_EQ(box.NoButton->geometry(), QRect(212, 128, 105, 25));
    EXPECT_EQ(box.OKButton->geometry(), QRect(348, 128, 37, 25));
    // No starts at pixel 212 and is 105 wide, so it ends at 317, which is 4755 twips. Adding 20
    // gives 4775, and 4775 / 15 = 318.3 is cut to 318.
    EXPECT_EQ(box.BtnCancel->geometry(), QRect(318, 128, 65, 25));
    // The fourth choice sits near the top, while the third shares the bottom row with Yes and No.
    EXPECT_EQ(box.BtnOp4->geometry().top(), 32);
    EXPECT_EQ(box.BtnOp3->geometry().top(), 128);
    // 1800 and 1620 twips give 120 and 108, so this button stands 20 pixels above the bottom row.
    EXPECT_EQ(box.BtnWithDraw->geometry(), QRect(120, 108, 169, 25));
    // Captions are read from the tag property, not from the button's text.
    EXPECT_EQ(box.YesButton->property("tag").toString(), QStringLiteral("Yes"));
    EXPECT_EQ(box.BtnCancel->property("tag").toString(), QStringLiteral("Cancel"));
    EXPECT_EQ(box.property("BackColor").toInt(), StackForm::kNormalBackColor);
}

TEST_F(MessageBoxTest, NoticesReachOnlyTheHelpLine) {
    MyMsgBox(QStringLiteral("Quiet"), 627, QStringLiteral("T"));
    MyMsgBox(QStringLiteral("Careful"), 680, QStringLiteral("T"));
    // Kinds 627 and 680 take no slot. They differ only in the style of their help line, and each
    // one pumps events once.
    EXPECT_EQ(Boxes().Stacked, 0);
    EXPECT_EQ(modeWindow.help,
              QStringList({QStringLiteral("nonCritical: Quiet"), QStringLiteral("warning: Careful")}));
    EXPECT_EQ(window.eventPumps, 2);
}

// Slot 1 holds a critical note, slot 2 an ordinary one and slot 3 a question without the critical
// flag.
TEST_F(MessageBoxTest, ACriticalBoxCarriesTheWarningColourAndSurvivesClicksElsewhere) {
    MsgBoxOptions critical;
    critical.Critical = true;
    MyMsgBox(QStringLiteral("Must answer"), 0, QStringLiteral("A"), critical);
    MyMsgBox(QStringLiteral("Just so you know"), 0, QStringLiteral("B"));
    MyMsgBox(QStringLiteral("Question"), 4, QStringLiteral("C"));
    EXPECT_EQ(Slot(1)->property("BackColor").toInt(), StackForm::kCriticalBackColor);
    EXPECT_TRUE(Slot(1)->Critical);

    UnloadNonCriticalStacked();
    EXPECT_FALSE(Slot(1)->Closed());
    EXPECT_TRUE(Slot(2)->Closed());
    // The question stays open although it is not marked critical, so its kind protects it as well.
    // Of the three only the plain note goes.
    EXPECT_FALSE(Slot(3)->Closed());
    // This one spares nothing: the critical box and the question close too.
    UnloadStackedForms();
    EXPECT_TRUE(Slot(1)->Closed());
    EXPECT_TRUE(Slot(3)->Closed());
}

// With a limit of 3 the first three calls open boxes that promise 2, 1 and 0 more showings. The
// fourth opens none.
TEST_F(MessageBoxTest, ADisplayLimitCountsDownThenLeavesOnlyTheHelpLine) {
    MsgBoxOptions limited;
    limited.maxtimes = 3;
    for (int i = 0; i < 4; ++i) MyMsgBox(QStringLiteral("Tip"), 0, QStringLiteral("Hint"), limited);

    ASSERT_EQ(Boxes().Stacked, 3);
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(Slot(slot)->Prompt, QStringLiteral("Tip\r\n\r\nThis message will be displayed %1 more times.")
                                          .arg(3 - slot));
    // Counts the calls and not the lines, because the recorder drops a text equal to the one
    // before. All four calls reach the help view, even the one without a box.
    EXPECT_EQ(modeWindow.showHelpCalls, 4);
    // The count is kept under the caption and stops at the limit; the fourth call leaves it at 3.
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Message!Hint"), QString()), QStringLiteral("3"));
}

// A place is stored under SP_, the kind and the layout, as x^y in ten-thousandths of the screen.
// So 2500^1000 means a quarter across and a tenth down.
TEST_F(MessageBoxTest, BoxesOpenWhereTheirKindWasLeftOrCentredHigh) {
    const QRect s = Screen();
    struct Case {
        const char* name;
        QString layout;
        QString key;
        QString stored;
        QPoint at;
    } cases[] = {
        {"nothing stored", QString(), QString(), QString(),
         QPoint(s.x() + int(s.width() * 0.5 - 408 / 2.0), s.y() + int(s.height() * 0.4 - 163 / 2.0))},
        {"out of range", QString(), QStringLiteral("SP_41"), QStringLiteral("9500^-3"),
         QPoint(s.x() + int(0.4 * s.width()), s.y() + int(0.4 * s.height()))},
        {"second layout", QStringLiteral("2"), QStringLiteral("SP_42"), QStringLiteral("2500^1000"),
         QPoint(s.x() + int(0.25 * s.width()), s.y() + int(0.1 * s.height()))},
    };
    // The cases share one set of stored values, so their order matters. The first two run without
    // a stored layout and use layout 1; the third sets layout 2, which stays set afterwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.layout.isEmpty()) Hive().SetValue(QStringLiteral("Layout"), c.layout);
        if (!c.key.isEmpty()) Hive().SetValue(c.key, c.stored);
        MyMsgBox(QStringLiteral("Where?"), 4, QStringLiteral("T"));
        // With nothing stored the box is centred on a point half across and 0.4 down. With a
        // stored value out of range its top left corner itself goes to 0.4 of both sides.
        EXPECT_EQ(Last()->pos(), c.at);
    }

    // The keep-alive remembers where a box was dragged, by kind and layout.
    Last()->move(s.x() + s.width() / 2, s.y() + s.height() / 4);
    // The layout number comes from the argument, so the key is SP_43 although the stored layout is
    // still 2. Half the width and a quarter of the height are written as 5000^2500.
    RememberMessagePositions(3);
    EXPECT_EQ(Hive().GetValue(QStringLiteral("SP_43"), QString()), QStringLiteral("5000^2500"));
}

// Closing alone does not free a slot, since the closed box can still be read there. Pump runs the
// deferred deletion, and only then is slot 2 open for the next box.
TEST_F(MessageBoxTest, AFreedSlotIsTakenAgain) {
    for (int i = 1; i <= 5; ++i) MyMsgBox(QStringLiteral("Box %1").arg(i), 0, QStringLiteral("T%1").arg(i));
    EXPECT_EQ(Boxes().Stacked, 5);
    Slot(2)->OKButton_Click();
    Pump();
    MyMsgBox(QStringLiteral("Again"), 0, QStringLiteral("T6"));
    // Stacked stays at 5 because the new box fills the gap and does not go on top.
    EXPECT_EQ(Boxes().Stacked, 5);
    EXPECT_EQ(Slot(2)->Prompt, QStringLiteral("Again"));
}

// A caption closes every box that bears it, whatever its kind. The box outside the slots shows
// that the search is not limited to them.
TEST_F(MessageBoxTest, ClearMessageClosesByCaptionOrEverything) {
    MyMsgBox(QStringLiteral("One"), 0, QStringLiteral("Too Long"));
    MyMsgBox(QStringLiteral("Two"), 4, QStringLiteral("Other"));
    MyMsgBox(QStringLiteral("Three"), 0, QStringLiteral("Too Long"));
    auto* loose = new StackForm;  // a box outside the slots
    loose->setWindowTitle(QStringLiteral("Too Long"));
    loose->show();

    ClearMessage(QStringLiteral("Too Long"));
    EXPECT_TRUE(Slot(1)->Closed());
    EXPECT_FALSE(Slot(2)->Closed());
    EXPECT_TRUE(Slot(3)->Closed());
    // Still readable after closing because no deferred deletion has run yet; a Pump before this
    // line could leave the pointer dangling.
    EXPECT_TRUE(loose->Closed());

    // An empty caption matches everything, so the remaining question closes as well.
    ClearMessage(QString());
    EXPECT_TRUE(Slot(2)->Closed());
}

// Modes 2 and 111 count as aiming, mode 1 does not.
TEST_F(MessageBoxTest, OkRestoresTheAimingConfinementOnlyWhileAiming) {
    struct Case {
        int32_t mode;
        bool confined;
        int16_t pointer;
    } cases[] = {{2, true, kCustomPointer}, {111, true, kCustomPointer}, {1, false, kArrowPointer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The mode is set directly and not through Setmode, so none of the entry effects touch the
        // pointer or the confinement prepared below.
        Modes().mode = c.mode;
        // ClipRect is the rectangle OK puts back. The window's own clip is set as well, so that
        // its removal by the opening box can be seen.
        Modes().ClipRect = RECT{10, 20, 30, 40};
        modeWindow.clip = RECT{10, 20, 30, 40};
        modeWindow.pointer = kCustomPointer;
        MyMsgBox(QStringLiteral("Note"), 0, QStringLiteral("T"));
        // Opening the box freed the cursor for it.
        EXPECT_FALSE(modeWindow.clip);
        EXPECT_EQ(modeWindow.pointer, kArrowPointer);

        // Read after the box has opened, so the difference covers only what the click spends: 0.35
        // seconds on the fixed clock, with no real waiting.
        const double before = clock.MonotonicSeconds();
        Last()->OKButton_Click();
        EXPECT_EQ(modeWindow.clip.has_value(), c.confined);
        if (c.confined) EXPECT_EQ(modeWindow.clip->Right, 30);
        EXPECT_EQ(modeWindow.pointer, c.pointer);
        EXPECT_TRUE(Last()->Closed());
        // The press animation and the wait run on the program's clock.
        EXPECT_NEAR(clock.MonotonicSeconds() - before, 0.35, 1e-9);
    }
    EXPECT_TRUE(window.plainMessages.isEmpty());  // a code of 0 runs nothing
}

// Code 30 sends the acceptance and 31 the refusal. The third box carries 1, 21 and 31, so choice
// 3, counted from 1, must send the refusal again.
TEST_F(MessageBoxTest, ButtonsRunTheirCodesAndClose) {
    MyMsgBox(QStringLiteral("Break?"), 4, QStringLiteral("Offer"), Codes(30, 31));
    Last()->YesButton_Click();
    MyMsgBox(QStringLiteral("Break?"), 4, QStringLiteral("Offer"), Codes(30, 31));
    Last()->NoButton_Click();
    MyMsgBox3(QStringLiteral("Which?"), QStringLiteral("T"), 1, QStringLiteral("a"), 21, QStringLiteral("b"), 31,
              QStringLiteral("c"));
    Last()->BtnOp_Click(3);
    EXPECT_EQ(link.sends, QStringList({QStringLiteral("opponent: ACCEPTBREAK]"),
                                       QStringLiteral("opponent: REJECTBREAK]"),
                                       QStringLiteral("opponent: REJECTBREAK]")}));
    // A slot may be empty, so it is tested before the box in it is read.
    for (int slot = 1; slot <= Boxes().Stacked; ++slot)
        if (Slot(slot)) EXPECT_TRUE(Slot(slot)->Closed());
}

TEST_F(MessageBoxTest, ChoicesOnlyBeepBeforeTheEngineExists) {
    modeWindow.engine = false;
    // Unlike MyMsgBox, the box with four choices opens without the engine. Every choice carries
    // code 31, so a code that ran would leave an entry in link.sends.
    MyMsgBox4(QStringLiteral("How?"), QStringLiteral("Welcome"), 31, QStringLiteral("a"), 31, QStringLiteral("b"), 31,
              QStringLiteral("c"), 31, QStringLiteral("d"));
    StackForm* box = Last();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Tag, QStringLiteral("4way"));
    box->BtnOp_Click(1);
    // A refused choice leaves the box open, so the same question can be answered once the engine
    // exists.
    EXPECT_FALSE(box->Closed());
    EXPECT_TRUE(link.sends.isEmpty());
    EXPECT_EQ(OpenWelcomeBox(), box);
}

// Covers a question and a notice. Neither opens a box, writes a help line or pumps events.
TEST_F(MessageBoxTest, BeforeTheEngineExistsMyMsgBoxDoesNothingAtAll) {
    modeWindow.engine = false;
    MsgBoxOptions limited;
    limited.maxtimes = 2;
    MyMsgBox(QStringLiteral("Early"), 4, QStringLiteral("Early"), limited);
    MyMsgBox(QStringLiteral("Early"), 627, QStringLiteral("Early"));
    EXPECT_EQ(Boxes().Stacked, 0);
    EXPECT_EQ(modeWindow.showHelpCalls, 0);
    EXPECT_EQ(window.eventPumps, 0);
    // The default comes back, so an early call does not use up one of the limited showings.
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Message!Early"), QStringLiteral("none")), QStringLiteral("none"));
}

// The buttons are lost on purpose: a spectator reads the question but cannot answer it. MyMsgBox
// keeps the style yesNo, the other two use nonCritical.
TEST_F(MessageBoxTest, WhileSpectatingQuestionsBecomeHelpLines) {
    link.spectating = true;
    MyMsgBox(QStringLiteral("Claim?"), 4, QStringLiteral("T"));
    MyMsgBox3(QStringLiteral("Three?"), QStringLiteral("T"), 1, QStringLiteral("a"), 2, QStringLiteral("b"), 3,
              QStringLiteral("c"));
    MyMsgBox4(QStringLiteral("Four?"), QStringLiteral("T"), 1, QStringLiteral("a"), 2, QStringLiteral("b"), 3,
              QStringLiteral("c"), 4, QStringLiteral("d"));
    EXPECT_EQ(Boxes().Stacked, 0);
    EXPECT_EQ(modeWindow.help, QStringList({QStringLiteral("yesNo: Claim?"), QStringLiteral("nonCritical: Three?"),
                                            QStringLiteral("nonCritical: Four?")}));
}

TEST_F(MessageBoxTest, APromptOutsideAsciiReadsAsText) {
    const QString prompt = QStringLiteral("Größe – 日本語 ✓");
    const QString title = QStringLiteral("Überschrift");
    MsgBoxOptions limited;
    limited.maxtimes = 2;
    MyMsgBox(prompt, 0, title, limited);
    const StackForm& box = *Last();
    // With a limit of 2 the first showing leaves 1. Only the box gets this sentence; the help line
    // below carries the bare prompt.
    const QString shown = prompt + QStringLiteral("\r\n\r\nThis message will be displayed 1 more times.");
    EXPECT_EQ(box.Prompt, shown);
    // The painter draws the label's tag text.
    EXPECT_EQ(box.Messagetext->property("tag").toString(), shown);
    EXPECT_EQ(box.windowTitle(), title);
    EXPECT_EQ(modeWindow.help, QStringList{QStringLiteral("yesNo: ") + prompt});
    // The caption is part of the key, so characters outside ASCII must survive there as well.
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Message!") + title, QString()), QStringLiteral("1"));
}

// Withdrawing is tried with the opponent index at its starting value and then at 7. Only the first
// case also calls EnableStatusAndSend.
TEST_F(MessageBoxTest, WithdrawAndCancelSpeakToTheWaitingRoom) {
    RulesUi().SetMenuChecked(QStringLiteral("MnuClub"), true);
    MyMsgBox(QStringLiteral("Waiting for an answer"), 100, QStringLiteral("Challenge"));
    Last()->BtnWithDraw_Click();
    EXPECT_EQ(actions.calls, QStringList({QStringLiteral("WithDrawChallenge"), QStringLiteral("EnableStatusAndSend"),
                                          QStringLiteral("AllowChallenges")}));
    EXPECT_TRUE(Last()->Closed());
    // Last, the computer opponent of the chosen level is set up again.
    ASSERT_FALSE(link.sends.isEmpty());
    EXPECT_TRUE(link.sends.last().startsWith(QStringLiteral("result: STAKES^")));

    // The list is emptied before each further box, as the comparisons look at all of it.
    actions.calls.clear();
    Referee().CurrentGame.OpponentIndex = 7;
    MyMsgBox(QStringLiteral("Waiting"), 100, QStringLiteral("Challenge"));
    Last()->BtnWithDraw_Click();
    EXPECT_EQ(actions.calls, QStringList({QStringLiteral("WithDrawChallenge"), QStringLiteral("AllowChallenges")}));

    actions.calls.clear();
    // Both answers carry code 9, so the empty message list at the end shows that Cancel ran
    // neither.
    MyMsgBox(QStringLiteral("Play?"), 101, QStringLiteral("Challenge"), Codes(9, 9));
    Last()->BtnCancel_Click();
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("CancelChallenge")});
    EXPECT_TRUE(window.plainMessages.isEmpty());  // Cancel runs no code
}

TEST_F(MessageBoxTest, TheLinkOpensOnlyWebAddresses) {
    struct Case {
        QString target;
        bool opened;
    } cases[] = {
        {QStringLiteral("https://example.org/ranks"), true},
        {QStringLiteral("http://example.org/"), true},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("C:\\windows\\notepad.exe"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        actions.calls.clear();
        // This name hides the fixture's link recorder inside the loop.
        MsgBoxOptions link;
        link.ShowURL = QStringLiteral("See the ranks");
        link.NavigateURL = c.target;
        // 600 twips at 15 to the pixel put the link 40 pixels down.
        link.yoff = 600;
        MyMsgBox(QStringLiteral("Ranks"), 0, QStringLiteral("T"), link);
        StackForm* box = Last();
        EXPECT_TRUE(box->LblURL->isVisibleTo(box));
        EXPECT_EQ(box->LblURL->y(), 40);
        box->LblURL_Click();
        EXPECT_EQ(actions.calls, c.opened ? QStringList{QStringLiteral("open ") + c.target} : QStringList());
        // A refused target is written to the error text. The targets all differ, so an earlier
        // case cannot satisfy this check.
        EXPECT_EQ(ErrorFormText().contains(c.target), !c.opened);
        // Following the link is not an answer: the box waits for its button either way.
        EXPECT_FALSE(box->Closed());
    }
    // Refusals are only noted in the text and bring up no error window.
    EXPECT_FALSE(ErrorFormWindow() && ErrorFormWindow()->isVisible());
}

// In mode 116 a second call closes the open question and puts up a new one; in mode 1 the call
// changes nothing.
TEST_F(MessageBoxTest, TheWelcomeQuestionReplacesAnOpenOne) {
    Modes().mode = 116;
    WelcomeQuestion();
    StackForm* first = OpenWelcomeBox();
    ASSERT_TRUE(first);
    WelcomeQuestion();
    EXPECT_TRUE(first->Closed());
    StackForm* second = OpenWelcomeBox();
    ASSERT_TRUE(second);
    // The two addresses can be compared because the first box is closed but not yet deleted, so
    // its memory cannot have been given to the second.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Welcome to Feltmark"));
    // The codes are in the order of the choices, so 33 belongs to BtnOp4, whose caption is checked
    // next.
    EXPECT_EQ(second->OptionOpcodes, (std::array<int32_t, 4>{26, 29, 34, 33}));
    EXPECT_EQ(second->BtnOp4->property("tag").toString(), QStringLiteral("ON-LINE with another player"));

    Modes().mode = 1;
    WelcomeQuestion();
    EXPECT_EQ(OpenWelcomeBox(), second);
}

}  // namespace
