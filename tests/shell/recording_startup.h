#pragma once
// The load step's outside calls, recorded: the chooser stores a chosen
// language, the start screen returns at once (after an optional look at the
// window), and the end of the process is only noted.
#include <QStringList>
#include <functional>

#include "foundation/hive.h"
#include "platform/system/program_error.h"
#include "shell/startup_calls.h"

class RecordingStartup : public StartupCalls {
public:
    void ShowLanguageForm(QWidget*) override {
        calls << QStringLiteral("language");
        Hive().SetValue(QStringLiteral("lang"), chosenLanguage);
    }
    void ShowSplashScreen(QWidget*) override {
        calls << QStringLiteral("splash");
        if (onSplash) onSplash();
    }
    void LoadHints() override { calls << QStringLiteral("hints"); }
    void SizeDatagramQueues(int last) override { calls << QStringLiteral("queues %1").arg(last); }
    // Records, and opens the input control as the program does.
    void InitInput(platform::DirectX8& dx8, QWidget* window) override {
        calls << QStringLiteral("input");
        StartupCalls::InitInput(dx8, window);
    }
    void ShowMessage(const QString& text, const QString& title) override {
        calls << QStringLiteral("message ") + title + QStringLiteral(": ") + text;
    }
    void EndProcess() override { calls << QStringLiteral("end"); }

    QStringList calls;
    QString chosenLanguage = QStringLiteral("none");
    std::function<void()> onSplash;
};

// A recording start-up installed for as long as it lives.
struct ScopedRecordingStartup {
    ScopedRecordingStartup() { InstallStartupCalls(&calls); }
    ~ScopedRecordingStartup() { InstallStartupCalls(nullptr); }
    RecordingStartup calls;
};
