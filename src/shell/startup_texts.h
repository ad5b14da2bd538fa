#pragma once
// The language and the texts at start-up: the chooser on a first start, the
// translations, the tuning table's defaults and the modes' help lines, the
// skill names and physics descriptions, and the window's font.
class QWidget;
struct StartupState;

// The chooser when "lang" is absent or empty; then "lang" (default "ENG")
// is loaded unless it is "none".
void LoadLanguage(QWidget* parent);
// The tuning table's defaults and the help lines; SkillNames and PhysicsTexts.
void MakeStartupTexts(StartupState& state);
// The window's font: the language's font name and character set, 9 points.
void SetLanguageFont(QWidget* window);
