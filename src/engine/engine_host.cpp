#include "engine/engine_host.h"

#include <QInputDialog>
#include <QMessageBox>

// Closing the box without a choice counts as No.
bool EngineHost::AskYesNo(const QString& prompt, const QString& title) {
    return QMessageBox::question(nullptr, title, prompt, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

// Qt's accepted flag is not requested, so Cancel and an empty entry look the same to the caller.
QString EngineHost::InputBox(const QString& prompt, const QString& title, const QString& Default) {
    return QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, Default);
}

void EngineHost::ShowMessage(const QString& prompt, const QString& title) {
    QMessageBox::information(nullptr, title, prompt);
}

namespace {

// Stands in while no window is installed: does nothing, answers nothing.
class EngineHostStandIn final : public EngineHost {
public:
    float ScaleWidth() const override { return 0; }
    float ScaleHeight() const override { return 0; }
    platform::RenderWindow* hWnd() override { return nullptr; }
    void SetResizedAt(float /*value*/) override {}
    void UnloadSurf(int16_t /*i*/) override {}
    void UnloadBorder(int16_t /*i*/) override {}
    QString myGUID() const override { return {}; }
    QString email() const override { return {}; }
    void SendStartupReport(const QString& /*datagram*/) override {}
};

EngineHostStandIn g_builtInEngineHost;
EngineHost* g_engineHost = &g_builtInEngineHost;

}  // namespace

EngineHost& TheEngineHost() { return *g_engineHost; }

void InstallEngineHost(EngineHost* host) { g_engineHost = host ? host : &g_builtInEngineHost; }
