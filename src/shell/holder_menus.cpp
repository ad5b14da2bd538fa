// The main window's menu bar: every item named and captioned; the items
// whose handlers exist are connected to them.
#include <QActionGroup>
#include <QMenuBar>

#include "foundation/language_form.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/settings_form.h"
#include "foundation/sound_controls.h"
#include "foundation/translator_setup.h"
#include "opponent/skill_levels.h"
#include "rules/frames.h"
#include "rules/game_menus.h"
#include "online/chat_windows/chat_panel.h"
#include "foundation/error_trap.h"
#include "shell/design_file_items.h"
#include "shell/design_menu.h"
#include "shell/holder.h"
#include "shell/option_menus.h"

namespace {

// One row of the menu tables below. The name is read as Latin-1 and the caption as UTF-8, and an
// ampersand in the caption marks the letter that works as its keyboard mnemonic.
struct MenuItem {
    const char* name;  // the control name; empty for an item without one
    const char* caption;
    bool checkable;
};

// The object name set here is the key by which Item finds the action later, so a name changed in a
// table must be changed in its connection too. The action is returned so that a caller can also
// put it in an exclusive group.
QAction* AddItem(QMenu* menu, const MenuItem& item) {
    QAction* a = menu->addAction(QString::fromUtf8(item.caption));
    a->setObjectName(QString::fromLatin1(item.name));
    a->setCheckable(item.checkable);
    return a;
}

}  // namespace

// Works in three stages whose order matters: the menus and items are built, a few actions are
// looked up and kept in members, and then the handlers are connected by name. The chat panel must
// exist before the call, because it is used here without a check. Each call adds a whole new set
// of menus, so it is meant to run once for a window.
void Holder::BuildMenus() {
    QMenuBar* bar = menuBar();
    // The name goes on the menu and on its action as well, because Item searches actions only;
    // without the second one a top-level menu could not be found by its name.
    auto menu = [bar](const char* name, const char* caption) {
        QMenu* m = bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // A name that matches no action is passed over silently, so a misspelt name here shows up only
    // as a menu item that does nothing.
    auto on = [this](const char* name, auto handler) {
        if (QAction* a = Item(QString::fromLatin1(name))) connect(a, &QAction::triggered, this, handler);
    };

    QMenu* file = menu("MnuFile", "&File");
    for (const MenuItem& i : {MenuItem{"NewGame", "&New Game", false}, MenuItem{"mnuLoadTable", "&Load Table", false},
                              MenuItem{"exit", "E&xit", false}})
        AddItem(file, i);

    QMenu* layout = menu("MnuLayout", "Layout");
    // An action group is exclusive by default: ticking Layout 2 takes the tick off Layout 1
    // without help from the handlers.
    auto* layouts = new QActionGroup(this);
    for (const MenuItem& i : {MenuItem{"MnuLay1", "Layout 1", true}, MenuItem{"MnuLay2", "Layout 2", true},
                              MenuItem{"MnuLay3", "Layout 3", true}})
        layouts->addAction(AddItem(layout, i));
    // Setting the tick from code does not emit triggered, so the layout's handler does not run
    // here.
    Item(QStringLiteral("MnuLay1"))->setChecked(true);
    AddItem(layout, {"MnuResetLay", "Reset", false});

    QMenu* game = menu("MnuGame", "&Game");
    // Unlike the layouts, these items join no action group, so Qt does not untick the other games
    // when one is chosen.
    for (const MenuItem& i : {MenuItem{"MnuTestSnooker", "Test Snooker (1 red,1 black)", true},
                              MenuItem{"ShortSnooker", "&Short Snooker (10 Reds)", true},
                              MenuItem{"FullSnooker", "&Full Snooker", true},
                              MenuItem{"MnuMegaSnooker", "&Mega Snooker", true}, MenuItem{"Pool", "&Pool", true},
                              MenuItem{"NineBall", "&9 Ball", true}})
        AddItem(game, i);
    game->addSeparator();
    // Added through the Game menu and not through the helper above, which puts its menus on the
    // bar. Only the action needs the name, since that is what Item looks at.
    QMenu* legs = game->addMenu(QStringLiteral("Legs"));
    legs->menuAction()->setObjectName(QStringLiteral("mnulegs"));
    for (const MenuItem& i : {MenuItem{"mnu1leg", "1 Leg", true}, MenuItem{"Mnu3Legs", "Best of 3 Legs", true},
                              MenuItem{"mnu5legs", "Best of 5 Legs", true}, MenuItem{"mnu7legs", "Best of 7 Legs", true},
                              MenuItem{"mnu9legs", "Best of 9 Legs", true}, MenuItem{"mnu15legs", "Best of 15 Legs", true}})
        AddItem(legs, i);
    AddItem(game, {"PassBreak", "Pass the break", false});
    AddItem(game, {"mnuConcede", "Concede / &Quit Game", false});

    QMenu* aids = menu("Aids", "&Aids");
    for (const MenuItem& i : {MenuItem{"ColourBlind", "Colour Blind", true},
                              MenuItem{"MnuCueBallPath", "Cue Ball Path", true},
                              MenuItem{"MnuObjectBallPath", "Object Ball Path", true},
                              MenuItem{"MnuShowAngle", "Show Cue Angle (pool)", true},
                              MenuItem{"MnuTrails", "Ball Trails", true},
                              MenuItem{"MnuHalo", "Nomination Halo ('H' Key)", true},
                              MenuItem{"mnuPlaySounds", "Sound", true},
                              MenuItem{"MnuRetake", "Retake last shot (backspace)", false}})
        AddItem(aids, i);

    QMenu* internet = menu("MnuInternet", "&Internet Play");
    AddItem(internet, {"MnuWaitingRoom", "&Internet Waiting Room", false});
    AddItem(internet, {"I_am", "&My Account", false});

    QMenu* skill = menu("MnuSkill", "Skill Level");
    // Exclusive like the layouts, so one skill level at most carries the tick.
    auto* levels = new QActionGroup(this);
    for (const MenuItem& i : {MenuItem{"MnuNovice", "5 - Novice", true}, MenuItem{"MnuAmateur", "4 - Amateur", true},
                              MenuItem{"MnuClub", "3 - Club", true}, MenuItem{"MnuPro", "2 - Pro", true},
                              MenuItem{"MnuMaster", "1 - Master", true}})
        levels->addAction(AddItem(skill, i));
    BuildDesignMenu(*this);

    // Website and Settings are plain actions on the bar itself, without a menu under them, so a
    // click triggers them at once.
    QAction* website = bar->addAction(QStringLiteral("&Website"));
    website->setObjectName(QStringLiteral("Website"));
    MnuSettings = bar->addAction(QStringLiteral("&Settings"));
    MnuSettings->setObjectName(QStringLiteral("MnuSettings"));

    QMenu* help = menu("MnuHelp", "&Help");
    for (const MenuItem& i : {MenuItem{"OnLineHelp", "&On-Line Help", false}, MenuItem{"About", "&About", false},
                              MenuItem{"MnuViewLogs", "View Logs", false},
                              MenuItem{"MnuShowWarn", "Show Errors/Warnings", false},
                              MenuItem{"MnuTestWR", "Test Win Reporting", false},
                              MenuItem{"MnuRefresh", "Refresh Graphics", false},
                              MenuItem{"mnuTranslator", "Re-Install Translator", false},
                              MenuItem{"MnuLanguage", "Language", false}})
        AddItem(help, i);

    // The chat panel's "Privacy" submenu and "Send last shot to support".
    inGameChat->AddMenus(internet, help, Item(QStringLiteral("MnuTestWR")));

    // These lookups have to follow the building of the menus above; any earlier they would give
    // null, and the sound handler below dereferences its pointer.
    MnuLanguage = Item(QStringLiteral("MnuLanguage"));
    mnuTranslator = Item(QStringLiteral("mnuTranslator"));
    mnuPlaySounds = Item(QStringLiteral("mnuPlaySounds"));
    MnuViewLogs = Item(QStringLiteral("MnuViewLogs"));
    MnuShowWarn = Item(QStringLiteral("MnuShowWarn"));

    on("MnuSettings", [this] { ShowSettingsform(this); });
    // Qt has already turned the tick over when this runs, so the handler receives the action in
    // its new state. The aids further down are treated differently.
    on("mnuPlaySounds", [this] { mnuPlaySounds_Click(*mnuPlaySounds); });
    on("MnuLanguage", [this] { ShowLanguageForm(this); });
    on("MnuViewLogs", [] { MnuViewLogs_Click(); });
    on("MnuWaitingRoom", [this] { MnuWaitingRoom_Click(); });
    on("I_am", [this] { I_am_Click(); });
    on("MnuShowWarn", [] { MnuShowWarn_Click(); });
    on("mnuTranslator", [] { mnuTranslator_Click(); });
    on("ShortSnooker", [] { ShortSnooker_Click(); });
    on("FullSnooker", [] { FullSnooker_Click(); });
    on("Pool", [] { Pool_Click(); });
    on("NineBall", [] { NineBall_Click(); });
    on("mnu1leg", [] { mnu1leg_Click(); });
    on("Mnu3Legs", [] { Mnu3Legs_Click(); });
    on("mnu5legs", [] { mnu5legs_Click(); });
    on("mnu7legs", [] { mnu7legs_Click(); });
    on("mnu9legs", [] { mnu9legs_Click(); });
    on("mnu15legs", [] { mnu15legs_Click(); });
    on("PassBreak", [] { PassBreak_Click(); });
    on("mnuConcede", [] { mnuConcede_Click(); });
    on("MnuNovice", [] { MnuNovice_Click(); });
    on("MnuAmateur", [] { MnuAmateur_Click(); });
    on("MnuClub", [] { MnuClub_Click(); });
    on("MnuPro", [] { MnuPro_Click(); });
    on("MnuMaster", [] { MnuMaster_Click(); });
    on("exit", [] { exit_Click(); });
    // The leading colons pick the free function, even where the window has a member of the same
    // name.
    on("NewGame", [] { ::NewGame_Click(); });
    // The load runs inside an error trap that is given the handler's name, so that a fault while
    // loading is dealt with there and does not travel up into Qt's event handling.
    on("mnuLoadTable", [this] { TrapErrors(QStringLiteral("mnuLoadTable_Click"), [this] { ::mnuLoadTable_Click(*this); }, true); });
    on("MnuLay1", [] { MnuLay1_Click(); });
    on("MnuLay2", [] { MnuLay2_Click(); });
    on("MnuLay3", [] { MnuLay3_Click(); });
    on("MnuResetLay", [] { MnuResetLay_Click(); });
    on("MnuTestSnooker", [] { MnuTestSnooker_Click(); });
    on("MnuMegaSnooker", [] { MnuMegaSnooker_Click(); });
    on("MnuRetake", [this] { ::MnuRetake_Click(*this); });
    on("Website", [] { Website_Click(); });
    on("OnLineHelp", [] { OnLineHelp_Click(); });
    on("About", [this] { About_Click(this); });
    on("MnuTestWR", [] { MnuTestWR_Click(); });
    on("MnuRefresh", [] { MnuRefresh_Click(); });
    // Qt has already turned the tick over when an aid is clicked; the
    // handlers turn it themselves (the H key calls MnuHalo_Click too), so
    // the click's own turn is taken back first.
    auto aid = [this, &on](const char* name, void (*handler)()) {
        // This may be null, but the connecting helper looks up the same name and then connects
        // nothing, so the click code below never runs with a null action.
        QAction* a = Item(QString::fromLatin1(name));
        // The helper is used only while the connection is being made; the stored click code keeps
        // copies of the action and the handler, which outlive this function.
        on(name, [a, handler] {
            // For example, with Ball Trails off, a click makes Qt tick it, this line unticks it,
            // and the handler then starts from the same off state that it would see if called
            // directly. Changing the tick here does not emit triggered, so the click is not
            // handled twice.
            a->setChecked(!a->isChecked());
            handler();
        });
    };
    aid("ColourBlind", ColourBlind_Click);
    aid("MnuCueBallPath", MnuCueBallPath_Click);
    aid("MnuObjectBallPath", MnuObjectBallPath_Click);
    aid("MnuShowAngle", MnuShowAngle_Click);
    aid("MnuTrails", MnuTrails_Click);
    aid("MnuHalo", MnuHalo_Click);

    // A menu command is input too: the drawing wakes from its energy saving,
    // or what the command changed (a new game, a layout) would wait for the
    // next mouse movement to be shown.
    connect(bar, &QMenuBar::triggered, this, [this] { State().EnergySave = false; });

    // F3 has no menu item. A shortcut works only when its action belongs to a widget, which is why
    // the action is added to the window itself at the end; the window is also its parent and
    // deletes it.
    auto* profile = new QAction(this);
    profile->setShortcut(Qt::Key_F3);
    connect(profile, &QAction::triggered, this, [] { ProfileReport(); });
    addAction(profile);
}

// Searches all actions below the window, at any depth, and returns the first match or null. The
// comparison is exact, including upper and lower case: "mnu1leg" is found, "Mnu1Leg" is not.
QAction* Holder::Item(const QString& nameOrCaption) const {
    const QList<QAction*> all = findChildren<QAction*>();
    for (QAction* a : all)
        if (a->objectName() == nameOrCaption) return a;
    // Captions are tried only after every name has failed, so a name wins over an equal caption.
    // The text must include its ampersand: "&Website" matches here, while "Website" was already
    // found by name. The test for an empty argument keeps it from matching actions without text.
    for (QAction* a : all)
        if (!nameOrCaption.isEmpty() && a->text() == nameOrCaption) return a;
    return nullptr;
}
