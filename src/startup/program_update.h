#pragma once
// The program update: the offer window `Update` over the start screen (the
// revision notes and Yes / No), and the start screen's download of the new
// program file, which is started only when its signature file verifies
// under the publisher key and names a version newer than the running one.
#include <QDialog>

class QPushButton;
class SplashScreen;

namespace platform {
class WebBrowser;
}

class Update : public QDialog {
    Q_OBJECT
public:
    explicit Update(SplashScreen& screen);

    platform::WebBrowser* Browser = nullptr;
    QPushButton* BtnYes = nullptr;
    QPushButton* BtnNo = nullptr;

    void Form_Load();
    void BtnYes_Click();
    void BtnNo_Click();

private:
    SplashScreen& screen_;
};

// Shows the offer modally over the start screen.
void ShowOffer(SplashScreen& screen);

// Where the download is saved beside the program file, and what it is
// started with: the program file's own name.
inline constexpr const char* kNewVersionFile = "NewVersion.exe";
inline constexpr const char* kProgramFileName = "feltmark";
