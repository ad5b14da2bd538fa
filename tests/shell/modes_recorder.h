/*
 * Stands in for the main window while modes are entered. Setters keep the last value in public
 * fields, which tests read back, and queries answer from fields that tests set beforehand. The
 * fixture installs the window before it builds the help texts and removes it before its members
 * go.
 */
#pragma once
// A main window for the interaction modes that records what entering a mode
// asks of it, on a fresh game context and program folders.
#include <QString>
#include <QStringList>
#include <optional>

#include "context/game_context.h"
#include "rules/modes.h"
#include "support/test_folders.h"

class RecordingModeWindow : public ModeWindow {
public:
    bool EngineExists() const override { return engine; }
    // Keeps the Help view's own rule: an empty text, or the text shown last,
    // adds no line.
    void ShowHelp(const QString& text, const QString& cssClass) override {
        // Counts every call, including those the rule below drops, so a test can tell a repeated
        // text from no call.
        ++showHelpCalls;
        if (text.isEmpty() || text == last_) return;
        last_ = text;
        help << cssClass + QStringLiteral(": ") + text;
    }
    bool PausedGame() const override { return paused; }
    void SetRedrawPaused(bool v) override { redrawPaused = v; }
    void SetWheelOffset(float v) override { wheelOffset = v; }
    void SetZchunk(float v) override { zchunk = v; }
    float GridMinor() const override { return gridMinor; }
    void SetPickingCueBallAt(float seconds) override { pickingAt = seconds; }
    void SetMousePointer(int16_t shape) override { pointer = shape; }
    void UseImage1Icon() override { iconFromImage1 = true; }
    RECT WindowRect() const override { return windowRect; }
    // Keeps a copy, so the caller's rectangle need not outlive the call. Null frees the cursor.
    void ClipCursor(const RECT* rect) override { clip = rect ? std::optional<RECT>(*rect) : std::nullopt; }
    bool CurrentViewRect(RECT& rect) const override {
        // Without a view the caller's rectangle is left untouched.
        if (!currentView) return false;
        rect = *currentView;
        return true;
    }
    void ShowCurrentViewBorder() override {
        if (currentView) ++bordersShown;
    }

    bool engine = true;
    bool paused = false;
    int showHelpCalls = 0;
    QStringList help;
    // This and the -1 values below are starting marks, so a test can see that a mode has set them.
    bool redrawPaused = true;
    float wheelOffset = -1;
    float zchunk = -1;
    float gridMinor = 0.25f;
    float pickingAt = -1;
    int16_t pointer = 0;
    bool iconFromImage1 = false;
    RECT windowRect{100, 50, 900, 650};
    std::optional<RECT> currentView;
    std::optional<RECT> clip;
    int bordersShown = 0;

private:
    // Outlives help.clear(): a text repeated after clearing still adds no line.
    QString last_;
};

class ModesFixture {
protected:
    ModesFixture() {
        InstallModeWindow(&window);
        SetupHelpText();
    }
    ~ModesFixture() { InstallModeWindow(nullptr); }

    GameContext ctx;
    TestFolders folders;
    RecordingModeWindow window;
};
