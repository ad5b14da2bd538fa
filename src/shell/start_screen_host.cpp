/*
 * Answers the start screen's questions and carries out its requests by handing each on to the link
 * state, the hints, the action calls, the start-up calls or the updater. The object holds only the
 * main window pointer and a reference to the start state; it owns neither, so both must outlive
 * it. Link values are fetched at each call and not kept here.
 */
#include "shell/start_screen_host.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "shell/action_calls.h"
#include "shell/command_line.h"
#include "shell/hints.h"
#include "shell/startup_calls.h"
#include "startup/program_update.h"
#include "startup/splash_screen.h"
#include "startup/start_screen_state.h"

// At most one trailing slash is dropped: "host/" gives "host", while "host//" still ends in one.
QString StartScreenHost::WebSite() const {
    QString site = WebServerAddress();
    if (site.endsWith(QLatin1Char('/'))) site.chop(1);
    return site;
}

QString StartScreenHost::myGUID() const { return Link().myGUID; }

int32_t StartScreenHost::UserID() const { return Link().UserID; }

QString StartScreenHost::NextHint() { return ::nexthint(); }

QString StartScreenHost::PreviousHint() { return ::PreviousHint(); }

// The main window draws its own backdrop: it has no picture to lend.
QImage StartScreenHost::Background() const { return QImage(); }

// Without a main window the answer is false.
bool StartScreenHost::MainWindowVisible() const { return mainWindow_ && mainWindow_->isVisible(); }

void StartScreenHost::OpenWebAddress(const QString& url) { Actions().OpenWebAddress(url); }

void StartScreenHost::EndProgram() { Startup().EndProcess(); }

void StartScreenHost::ShowUpdateOffer(SplashScreen& screen) { ShowOffer(screen); }

// Ends in a slash, so a file name can be appended directly.
QString StartScreenHost::ProgramFileFolder() const { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

void StartScreenHost::StartProgram(const QString& path, const QStringList& arguments) {
    Updater().StartProgram(path, arguments);
}

void StartScreenHost::MessageBox(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox::information(parent, title, text);
}
