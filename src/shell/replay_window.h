#pragma once
// The replay window "Camera/Record": a small top-most tool window for
// filming action replays. It chooses what the replay camera moves with
// (ReplayChase) and pans towards (ReplayTrack), switches slow motion, fixes
// the current view's size in pixels for output, and records every drawn
// frame as a numbered bitmap ("frame" & five digits & ".bmp") into a folder
// while REC is ticked (the frame drawing writes them, asking the main window
// RecordingFrames and FrameOutPath).
//
// Settings: "vw" (default "600"), "vh" ("500"), "Voutpath" ("c:\bmp") and
// "Frameno" ("0"), the frame counter kept between runs.
//
// The folder is typed as a Windows path: a drive prefix ("c:\") stands for
// the player's home folder, so "c:\bmp" is ~/bmp.
//
// The class is ReplayForm (objectName "Replay"): Replay() already names the
// action replay's state.
#include <QWidget>
#include <cstdint>
#include <functional>

class ClsView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the window asks of the main window.
class ReplayFormHost {
public:
    virtual ~ReplayFormHost() = default;
    // The number of the next frame file (the frame drawing's FrameNo).
    virtual int32_t& FrameNo() = 0;
    virtual bool PausedGame() const = 0;
    virtual void SetPausedGame(bool v) = 0;
    // The action replay of the last shot, or its start again.
    virtual void NextReplay() = 0;
    // The engine's current view; nullptr while there is none.
    virtual ClsView* CurrentView() = 0;
    // The drawing area's size in pixels.
    virtual float ScaleWidth() const = 0;
    virtual float ScaleHeight() const = 0;
};

// The folder a typed output path stands for: "\" turned into "/", and a
// drive prefix ("c:", "c:\") into the home folder.
QString OutputFolder(const QString& typed);

class ReplayForm : public QWidget {
    Q_OBJECT
public:
    ReplayForm(ReplayFormHost& host, QWidget* parent = nullptr);

    QLabel* PicCam = nullptr;
    QCheckBox* ChkSlowMo = nullptr;
    QLabel* LblChase = nullptr;
    QComboBox* CmbChase = nullptr;
    QLabel* LblTrack = nullptr;
    QComboBox* CmbTrack = nullptr;
    QCheckBox* ChkRecord = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* TxtVw = nullptr;
    QLineEdit* TxtVh = nullptr;
    QPushButton* BtnSet = nullptr;
    QLineEdit* TxtOutPath = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LblFrameCount = nullptr;

    // Event handlers, as the controls call them.
    void Form_Load();
    void ChkSlowMo_Click();
    void CmbChase_Click();
    void CmbTrack_Click();
    void BtnSet_Click();
    void Command1_Click();
    // Stores "Frameno", then turns REC over.
    void ToggleRecord();

    // REC is ticked: the frame drawing saves each frame.
    bool Recording() const;
    // The folder the frames go to (OutputFolder of TxtOutPath).
    QString FrameFolder() const;
    // The frame drawing's count after each saved frame.
    void ShowFrameCount(const QString& text);

    // The window's two questions; tests answer them.
    std::function<bool(const QString& prompt)> AskYesNo;
    std::function<void(const QString& text)> ShowMessage;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MakeTopMost();
    ReplayFormHost& host_;
};
