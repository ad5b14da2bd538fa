#pragma once
// The answer form `Responder`, "You have been challenged": the challenger's
// challenge-profile page, "Will you play ?" with the skinned buttons "Yes"
// and "No", the decline reasons shown after "No", and the box that blocks the
// challenger's further challenges. Loaded on first use, then shown and
// hidden; it stays above other windows while shown. The main window makes it
// at the first challenge and passes the room's requests (ResponderForm) on.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "foundation/skinned_form.h"
#include "online/chat/challenge_answers.h"

namespace platform {
class WebBrowser;
}

class Responder : public SkinnedForm, public ResponderForm {
public:
    explicit Responder(QWidget* parent = nullptr);
    ~Responder() override;

    // Fills the reasons, shows the page of IncomingChallenge, starts in the
    // asking state and shows the form top-most without moving it.
    void Display() override;
    void Hide() override { hide(); }
    bool Visible() const override { return isVisible(); }

    // The reasons, in their fixed order.
    void FillReasons();
    // "Yes": every message box closed, the challenge accepted (the pairing
    // and the game start run inside), then the form hidden.
    void Acceptbutton_Click();
    // "No": the reasons shown instead of the two buttons; nothing is sent.
    void DeclineButton_Click();
    // A reason picked: declined (blocking when the box is ticked), hidden,
    // every message box closed.
    void DeclineReason_Click(int index);

    platform::WebBrowser* wb = nullptr;
    QLabel* Label1 = nullptr;
    SkinLabel* Acceptbutton = nullptr;
    SkinLabel* DeclineButton = nullptr;
    QComboBox* DeclineReason = nullptr;
    QCheckBox* AutoDecline = nullptr;
};
