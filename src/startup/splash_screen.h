#pragma once
// The start screen: the game's name, its version and a Play button, shown
// modally before the main window appears.
#include <QDialog>
#include <QString>

class QPushButton;

class SplashScreen : public QDialog {
    Q_OBJECT
public:
    SplashScreen(const QString& version, QWidget* parent = nullptr);
    QPushButton* Play = nullptr;
};

// Shows the start screen and waits until the player presses Play or closes it.
void ShowStartScreen(QWidget* parent, const QString& version);
