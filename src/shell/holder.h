#pragma once
// The main window. It holds the game context and implements what code
// without a window asks of it.
#include <QMainWindow>
#include <QHash>
#include <QStringList>

#include "foundation/sound_engine.h"
#include "foundation/window_services.h"
#include "shell/game_context.h"

class QAction;

class Holder : public QMainWindow, public WindowServices, public SoundWindow {
    Q_OBJECT
public:
    // args: the command line without the program name; programDir: the
    // folder of the program file.
    Holder(const QStringList& args, const QString& programDir);
    ~Holder() override;

    GameContext& Game() { return game_; }
    // Set when the window was closed and the program should end.
    bool ProgramEnding() const { return programEnding_; }

    // The main window's load step.
    void Form_Load();

    // WindowServices
    long MyMsgBox(const QString& prompt, long buttons, const QString& title,
                  const MsgBoxOptions& options = {}) override;
    void PlainMessage(const QString& text, const QString& title) override;
    void DoEvents() override;
    void SetHelpLine(const QString& text) override;
    void ClearMessage(const QString& title) override;
    void LanguageChanged() override;

    // SoundWindow
    bool SoundMenuChecked() const override;
    int32_t mode() const override { return mode_; }

    QAction* MnuSettings = nullptr;
    QAction* MnuLanguage = nullptr;
    QAction* mnuTranslator = nullptr;
    QAction* mnuPlaySounds = nullptr;
    QAction* MnuViewLogs = nullptr;
    QAction* MnuShowWarn = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Initialize(const QStringList& args, const QString& programDir);
    void BuildMenus();

    GameContext game_;
    bool programEnding_ = false;
    int32_t mode_ = 0;  // the interaction mode
    QHash<QString, int> boxShown_;  // how often each box text was shown
};
