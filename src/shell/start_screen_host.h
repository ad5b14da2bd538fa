#pragma once
// The start screen's view of the running program: the main window, the
// link's identity and user id, the hints, the browser and the end of the
// program.
#include "startup/splash_host.h"

class StartScreenHost : public SplashHost {
public:
    StartScreenHost(QWidget* mainWindow, StartScreenState& state) : mainWindow_(mainWindow), state_(state) {}

    StartScreenState& State() override { return state_; }
    QString WebSite() const override;
    QString myGUID() const override;
    int32_t UserID() const override;
    QString NextHint() override;
    QString PreviousHint() override;
    QImage Background() const override;
    bool MainWindowVisible() const override;
    void OpenWebAddress(const QString& url) override;
    void EndProgram() override;
    void ShowUpdateOffer(SplashScreen& screen) override;
    QString ProgramFileFolder() const override;
    void StartProgram(const QString& path, const QStringList& arguments) override;
    void MessageBox(QWidget* parent, const QString& text, const QString& title) override;

private:
    QWidget* mainWindow_;
    StartScreenState& state_;
};
