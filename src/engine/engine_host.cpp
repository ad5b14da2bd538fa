#include "engine/engine_host.h"

#include <QInputDialog>
#include <QMessageBox>

bool EngineHost::AskYesNo(const QString& prompt, const QString& title) {
    return QMessageBox::question(nullptr, title, prompt, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QString EngineHost::InputBox(const QString& prompt, const QString& title, const QString& Default) {
    return QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, Default);
}

void EngineHost::ShowMessage(const QString& prompt, const QString& title) {
    QMessageBox::information(nullptr, title, prompt);
}

namespace {

EngineHost g_builtIn;
EngineHost* g_host = &g_builtIn;

}  // namespace

EngineHost& TheEngineHost() { return *g_host; }

void InstallEngineHost(EngineHost* host) { g_host = host ? host : &g_builtIn; }
