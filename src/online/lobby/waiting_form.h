#pragma once
// The lobby window's controls as its parts (WaitingControls, LobbyComposer)
// reach them: the player grid, the panes, the lists and the skinned buttons,
// and the calls on them by name. The window `waiting` (waiting.h) makes and
// lays them out and owns the parts; the parts see only this, so they and the
// window do not include each other.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QString>
#include <memory>

#include "foundation/skinned_form.h"

class LobbyGridView;
namespace platform {
class WebBrowser;
class WebDocument;
}  // namespace platform

class WaitingForm : public SkinnedForm {
    Q_OBJECT
public:
    explicit WaitingForm(QWidget* parent = nullptr);

    // The pane of this name (NoticeBoard, LiveScores, MyMessage,
    // SmileyBrowser, PlayerProfile); nullptr for any other.
    platform::WebBrowser* Pane(const QString& name) const;

    // What the room asks of the controls (LobbyControls, answered for the
    // window by its WaitingControls).
    std::shared_ptr<platform::WebDocument> PaneDocument(const QString& pane) const;
    void StopPane(const QString& pane);
    void SetVisible(const QString& control, bool visible);
    void SetEnabled(const QString& control, bool enabled);
    bool SuspendScroll() const;
    int InnerHeight() const { return height(); }
    void SetGridHeight(int height);

    LobbyGridView* grid = nullptr;
    platform::WebBrowser* PlayerProfile = nullptr;
    platform::WebBrowser* NoticeBoard = nullptr;
    platform::WebBrowser* LiveScores = nullptr;
    platform::WebBrowser* MyMessage = nullptr;
    platform::WebBrowser* SmileyBrowser = nullptr;
    QFrame* CHATBUTTONS = nullptr;
    QFrame* ColourFrame = nullptr;
    QCheckBox* SuspendScrollBox = nullptr;
    SkinLabel* Smileybutton = nullptr;
    // The colour strip's Invert (LobbyComposer's), hidden until Shift+F12.
    QLabel* Invert = nullptr;
    QComboBox* StatusCombo = nullptr;
    QComboBox* RecentPlayers = nullptr;
    QComboBox* RightCombo = nullptr;
    SkinLabel* BtnBlock = nullptr;
    SkinLabel* BtnUnblock = nullptr;
    SkinLabel* BtnBan = nullptr;
    SkinLabel* BtnUnBan = nullptr;
    SkinLabel* BtnKick = nullptr;
    SkinLabel* BtnChat = nullptr;
    SkinLabel* BtnPay = nullptr;
    SkinLabel* BtnBuynow = nullptr;
    SkinLabel* BtnGrant = nullptr;
    SkinLabel* BtnRevoke = nullptr;
    SkinLabel* BtnShred = nullptr;
    SkinLabel* BtnShout = nullptr;
    SkinLabel* BtnPost = nullptr;
};
