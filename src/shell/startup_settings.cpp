/*
 * Copies stored texts into the shared state, the referee, the menus and the main window's
 * StartupState. Each value passes through a load step of its own, so a failed conversion costs one
 * setting and the following steps still run. Text becomes a number either strictly, through
 * SettingNumber, or leniently, through LeadingNumber, and Integer or Long then rounds it and
 * checks the range.
 */
#include "shell/startup_settings.h"

#include <QLocale>
#include <cmath>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/settings_table.h"
#include "rules/shot_control_state.h"
#include "online/link/link_state.h"
#include "online/link/load_step.h"
#include "platform/system/program_error.h"
#include "rules/game_menus.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"
#include "shell/startup_state.h"

namespace {

QString Get(const char* key, const char* Default) {
    return Hive().GetValue(QString::fromLatin1(key), QString::fromLatin1(Default));
}

[[noreturn]] void TypeMismatch() { RaiseError(QStringLiteral("Type mismatch"), 13); }

// The nearest whole number, a half to the even one; "Overflow" outside the range.
long long Whole(double v, long long low, long long high) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // The test is written as a negated "in range" so that NaN, which fails every comparison, also
    // raises the error.
    if (!(r >= static_cast<double>(low) && r <= static_cast<double>(high))) RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<long long>(r);
}
// The range is checked after rounding: 32767.4 gives 32767, but 32767.5 rounds to 32768 and
// overflows.
int16_t Integer(double v) { return static_cast<int16_t>(Whole(v, INT16_MIN, INT16_MAX)); }
int32_t Long(double v) { return static_cast<int32_t>(Whole(v, INT32_MIN, INT32_MAX)); }

bool Equals(const char* key, const char* Default, const char* wanted) {
    return Get(key, Default) == QString::fromLatin1(wanted);
}

void Tick(const char* item, bool ticked) { RulesUi().SetMenuChecked(QString::fromLatin1(item), ticked); }

}  // namespace

// Text that is neither word goes on to SettingNumber, so "-1" is true, while "yes" or an empty
// text raises "Type mismatch".
bool SettingBool(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    return SettingNumber(t) != 0;
}

double SettingNumber(const QString& text) {
    bool ok = false;
    // The C locale keeps the decimal point a dot whatever the system's language.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) TypeMismatch();
    return v;
}

void ReadTuningSettings() {
    LoadStep(__LINE__, [] { ReadSettingsFromHive(); });
    // Must follow the step above, which may change entry 12.
    LoadStep(__LINE__, [] { Shared().FramesPerSecond = StartupFramesPerSecond(Settings()[12].value); });
    LoadStep(__LINE__, [] { ShotControl().LegacySpin = Equals("LegacySpin", "N", "Y"); });
}

void ReadProfileSettings(StartupState& s) {
    // A lenient read: "12abc" gives 12.
    LoadStep(__LINE__, [] { Link().UserID = Long(LeadingNumber(Get("ID", "0"))); });
    LoadStep(__LINE__, [&] { s.HandFlag = SettingBool(Get("Hand", "0")); });

    LoadStep(__LINE__, [&] { s.Town = Get("Town", ""); });
    LoadStep(__LINE__, [&] { s.Comments = Get("Comments", ""); });
    LoadStep(__LINE__, [&] { s.PreferredGame = Get("Preferredgame", ""); });
    LoadStep(__LINE__, [&] { s.Iam = Get("Name", ""); });
    LoadStep(__LINE__, [] { Link().email = Get("Email", ""); });

    LoadStep(__LINE__, [] {
        RulesWindow& ui = RulesUi();
        for (const char* item : {"MnuNovice", "MnuAmateur", "MnuClub", "MnuPro", "MnuMaster", "Pool", "FullSnooker",
                                 "mnuLoadTable", "MnuTestSnooker", "ShortSnooker"})
            ui.SetMenuEnabled(QString::fromLatin1(item), true);
        // Nine-ball is the one game entry disabled here; the two snooker ticks are cleared before
        // the game type step sets up the menus.
        ui.SetMenuEnabled(QStringLiteral("NineBall"), false);
        ui.SetMenuChecked(QStringLiteral("ShortSnooker"), false);
        ui.SetMenuChecked(QStringLiteral("FullSnooker"), false);
    });

    LoadStep(__LINE__, [&] { s.HighestBreak = Integer(LeadingNumber(Get("HighestBreak", "0"))); });

    RefereeState& ref = Referee();
    // A strict read, unlike the level below: "2x" fails and leaves GameType as it was.
    LoadStep(__LINE__, [&] { ref.CurrentGame.GameType = Long(SettingNumber(Get("GameType", "1"))); });
    LoadStep(__LINE__, [&] { ref.Player(2).IsComputer = true; });
    // Reads GameType back from the referee, so it has to follow the step that stores it.
    LoadStep(__LINE__, [&] {
        SetMenusFromGameType(ref, ref.CurrentGame.GameType, Integer(LeadingNumber(Get("Level", "1"))));
    });
    LoadStep(__LINE__, [] { SetLegs(Integer(LeadingNumber(Get("legs", "3")))); });
    LoadStep(__LINE__, [] {
        // Only ever sets the tick; any other stored text leaves the menu entry as it stands,
        // whereas the steps below also clear theirs.
        if (Equals("Colourblind", "no", "yes")) Tick("ColourBlind", true);
    });
    // The default equals the wanted text, so a missing key ticks the entry; a stored "Yes" with a
    // capital clears it.
    LoadStep(__LINE__, [] { Tick("MnuObjectBallPath", Equals("OBPath", "yes", "yes")); });
    LoadStep(__LINE__, [] { Tick("MnuShowAngle", Equals("ShowAngle", "yes", "yes")); });
    LoadStep(__LINE__, [] { Tick("MnuTrails", Equals("Trails", "no", "yes")); });
    LoadStep(__LINE__, [] { Tick("MnuHalo", Equals("Halo", "yes", "yes")); });
    LoadStep(__LINE__, [&] { s.HeadOffset = static_cast<float>(SettingNumber(Get("HeadOffset", "0"))); });
}

void ReadSoundAndChatOptions() {
    LoadStep(__LINE__, [] { Tick("mnuPlaySounds", SettingBool(Get("PlaySounds", "true"))); });
    LoadStep(__LINE__, [] { Tick("MnuBlockChat", SettingBool(Get("blockChat", "false"))); });
    LoadStep(__LINE__, [] { Tick("mnuHideChat", SettingBool(Get("hideChat", "false"))); });
    LoadStep(__LINE__, [] { Tick("MNUdnd", SettingBool(Get("DND", "0"))); });
}
