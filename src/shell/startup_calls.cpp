/*
 * Default behaviour behind the main window's start-up requests, reached through one global
 * pointer. Startup() returns whichever object is installed; at first that is the built-in one,
 * whose methods forward to the program's own functions and windows.
 */
#include "shell/startup_calls.h"

#include <QMessageBox>

#include <cstdlib>

#include "foundation/language_form.h"
#include "online/link/link_queues.h"
#include "protocol/program_version.h"
#include "online/link/datagram_queue.h"
#include "platform/system/program_error.h"
#include "shell/hints.h"
#include "shell/holder.h"
#include "shell/start_screen_host.h"
#include "startup/splash_screen.h"

namespace {

StartupCalls g_builtIn;
StartupCalls* g_calls = &g_builtIn;

}  // namespace

void StartupCalls::ShowLanguageForm(QWidget* parent) { ::ShowLanguageForm(parent); }

void StartupCalls::ShowSplashScreen(QWidget* parent) {
    auto* holder = qobject_cast<Holder*>(parent);
    static StartScreenState lone;  // a start screen without the main window (never in the program)
    // The host lives only for this call, so the start screen must be done with it when
    // ShowStartScreen returns.
    StartScreenHost host(parent, holder ? holder->Game().startScreen : lone);
    ShowStartScreen(parent, host);
}

void StartupCalls::LoadHints() { ::LoadHints(); }

void StartupCalls::InitInput(platform::DirectX8& dx8, QWidget* window) {
    if (auto* holder = qobject_cast<Holder*>(window)) holder->InitInput(dx8);
}

void StartupCalls::SizeDatagramQueues(int last) {
    // Any count but the link's own stops here with error 9, before the queues are touched.
    if (last != kQueueSlots - 1) RaiseError(QStringLiteral("Subscript out of range"), 9);
    ::SizeDatagramQueues();
}

void StartupCalls::ShowMessage(const QString& text, const QString& title) {
    QMessageBox::information(nullptr, title, text);
}

// Skips destructors and exit handlers, so nothing is flushed or saved.
void StartupCalls::EndProcess() { std::_Exit(0); }

StartupCalls& Startup() { return *g_calls; }

void InstallStartupCalls(StartupCalls* calls) { g_calls = calls ? calls : &g_builtIn; }
