/*
 * Prepares the language-dependent part of start-up. LoadLanguage has to run before
 * MakeStartupTexts, because the skill names and physics descriptions are translated once and then
 * stored. MakeStartupTexts in turn belongs before the stored tuning settings are read, since that
 * read falls back on the entries' current values.
 */
#include "shell/startup_texts.h"

#include <QFont>
#include <QWidget>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/settings_table.h"
#include "foundation/translation.h"
#include "online/link/load_step.h"
#include "rules/modes.h"
#include "shell/startup_calls.h"
#include "shell/startup_state.h"

namespace {

constexpr const char* kPhysicsTexts[] = {
    "Simple physics, fun play, with full length guides", "Simple physics, shorter guides for harder shots",
    "Accurate physics, full length guides", "Accurate physics, Shorter guides for hard shots",
    "Advanced physics, *no* guides"};

}  // namespace

void LoadLanguage(QWidget* parent) {
    LoadStep(__LINE__, [&] {
        if (Hive().GetValue(QStringLiteral("lang"), QString()).isEmpty()) Startup().ShowLanguageForm(parent);
    });
    // Reads the key again, so a choice just stored by the chooser takes effect at once.
    LoadStep(__LINE__, [] {
        const QString lang = Hive().GetValue(QStringLiteral("lang"), QStringLiteral("ENG"));
        if (lang != QStringLiteral("none")) LoadTranslations(lang);
    });
}

void MakeStartupTexts(StartupState& s) {
    LoadStep(__LINE__, [] { ResetDefaultSettings(true); });
    LoadStep(__LINE__, [] { SetupHelpText(); });
    LoadStep(__LINE__, [&] {
        // The leading bar yields the empty entry 0, so "Novice" lands at index 1. The whole string
        // is translated in one piece, so a translation must keep all five bars.
        s.SkillNames = xlate(QStringLiteral("|Novice|Amateur|Club|Professional|Master")).split(QLatin1Char('|'));
    });
    LoadStep(__LINE__, [&] {
        s.PhysicsTexts = QStringList{QString()};
        for (const char* text : kPhysicsTexts) s.PhysicsTexts << xlate(QString::fromLatin1(text));
    });
}

void SetLanguageFont(QWidget* window) {
    LoadStep(__LINE__, [&] {
        // The character set only picks the glyphs a font offers; Qt finds them by itself.
        QFont font(Shared().MyFontName);
        font.setPointSize(9);
        window->setFont(font);
    });
}
