#pragma once
// The start screen: the game's name, its version, a hint, the check for a
// newer program and the update of the data files, then Play. Shown modally
// at start-up and from the About menu; each showing runs the activation
// sequence (Form_Activate) once, and once more whenever the update offer it
// opened returns. What outlives the window (DontUpdate, vtext) is in the
// run's StartScreenState, reached through the host.
#include <QHash>
#include <QString>

#include "foundation/skinned_form.h"
#include "platform/net/http_transfer.h"
#include "startup/update_window.h"

class SplashHost;

class SplashScreen : public SkinnedForm, public UpdateWindow {
    Q_OBJECT
public:
    explicit SplashScreen(SplashHost& host, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    PictureBox* imgLogo = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LblVersion = nullptr;
    QLabel* CheckVersion = nullptr;
    QLabel* DLProgress = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* LblHint = nullptr;
    SkinLabel* PrevHint = nullptr;
    SkinLabel* nexthint = nullptr;
    SkinLabel* PlayButton = nullptr;
    SkinLabel* RanksButton = nullptr;
    SkinLabel* Website = nullptr;
    SkinLabel* PbClose = nullptr;
    platform::Inet Inet;

    // The activation sequence.
    void Form_Activate();
    void PlayButton_Click();
    void PbClose_Click();
    void nexthint_Click();
    void PrevHint_Click();
    void RanksButton_Click();
    void Website_Click();
    void Inet_StateChanged(int state);
    // The offer's Yes: downloads the newer program, checks it and starts it
    // (the program then ends); returns when that failed.
    void UpdateNow();
    void downloadupgrade(const QString& version);

    // The text a label shows now (what the painter draws, or its own text).
    QString Shown(const QLabel* label) const;
    // Sets a label's text as shown (no translation).
    void SetCaption(QLabel* label, const QString& text);
    // The window has been closed (Play or Close).
    bool Unloaded() const { return unloaded_; }

    // UpdateWindow
    void SetStatus(const QString& text) override;
    void Repaint() override;
    QByteArray FetchBytes(const QString& url) override;
    void MessageBox(const QString& text, const QString& title = QString()) override;
    QString BaseAddress() const override;
    QByteArray PublisherKey() const override;
    StartScreenState& State() override;

    // Runs the window modally until Play or Close; the sequence starts once
    // it is first shown.
    void ShowModal();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape does not close it: Play and Close do.
    void reject() override {}

private:
    // Runs the steps from 10 on under the failure rule.
    void RunChecks();
    void SetTopMost(bool on);
    void Unload();

    SplashHost& host_;
    QHash<QLabel*, QString> captions_;
    bool started_ = false;
    bool unloaded_ = false;
};

// The setting holding the publisher's public key (base64); empty: no updates.
QString UpdateKeySetting();

// Shows the start screen and waits until the player presses Play or closes it.
void ShowStartScreen(QWidget* parent, SplashHost& host);
