#pragma once
// One open message box: a small movable window whose skinned label buttons
// carry action codes. A button plays its press animation, waits 200 ms on
// the program's clock, runs its code through StackButton and closes the
// box; a box closed any other way runs no code. Controls are placed in
// twips (15 to a pixel) inside a client area of 6120 by 2445 twips.
#include <QString>
#include <array>
#include <cstdint>

#include "foundation/skinned_form.h"

class QLabel;

class StackForm : public SkinnedForm {
    Q_OBJECT
public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kClientWidth = 6120;   // twips
    static constexpr int kClientHeight = 2445;  // twips
    // BackColor (blue-green-red) of a critical box and of any other.
    static constexpr int32_t kCriticalBackColor = 0x8080FF;
    static constexpr int32_t kNormalBackColor = 0xFFC0C0;

    explicit StackForm(QWidget* parent = nullptr);

    // The box must be answered: a click elsewhere does not close it.
    bool Critical = false;
    QString Prompt;
    // The kind (MessageBoxButtons); also names the remembered position.
    int16_t Buttons = 0;
    // "4way" marks the four-choice welcome box.
    QString Tag;
    int32_t YesOpcode = 0;
    int32_t NoOpcode = 0;
    std::array<int32_t, 4> OptionOpcodes{};
    QString LinkURL;

    QLabel* Messagetext = nullptr;
    QLabel* LblURL = nullptr;
    SkinLabel* BtnOp1 = nullptr;
    SkinLabel* BtnOp2 = nullptr;
    SkinLabel* BtnOp3 = nullptr;
    SkinLabel* BtnOp4 = nullptr;
    SkinLabel* BtnWithDraw = nullptr;
    SkinLabel* BtnCancel = nullptr;
    SkinLabel* YesButton = nullptr;
    SkinLabel* NoButton = nullptr;
    SkinLabel* OKButton = nullptr;

    void Display(const QString& msg, const QString& Ttle, int16_t Btns, int32_t opyes = 0, int32_t opno = 0,
                 bool Critical = false, const QString& displayUrl = {}, const QString& NavigateURL = {},
                 int yoff = 0, const QString& ybtext = QStringLiteral("Yes"),
                 const QString& nbtext = QStringLiteral("No"));
    void Display3(const QString& msg, const QString& Ttle, int32_t p1, const QString& t1, int32_t p2,
                  const QString& t2, int32_t p3, const QString& t3);
    void Display4(const QString& msg, const QString& Ttle, int32_t p1, const QString& t1, int32_t p2,
                  const QString& t2, int32_t p3, const QString& t3, int32_t p4, const QString& t4);

    void YesButton_Click();
    void NoButton_Click();
    void OKButton_Click();
    // Index 1 to 4.
    void BtnOp_Click(int Index);
    void BtnCancel_Click();
    void BtnWithDraw_Click();
    void LblURL_Click();

    // The skin painter draws the box: its background tinted by BackColor,
    // then the prompt and the buttons.
    void Paint();

    // The box has been closed (it is deleted once events run).
    bool Closed() const { return closed_; }
    // A control's place in twips (left, top, width, height), from its pixels.
    static QRect Twips(const QWidget* control);

    // Escape closes the box like its close button: no code runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The press animation and the 200 ms wait every button starts with.
    void Press(QWidget* button);
    // The buttons of the three- and four-choice boxes.
    void ShowChoices(const QString& msg, const QString& Ttle, int count, const std::array<int32_t, 4>& codes,
                     const std::array<QString, 4>& captions);
    void SetCaption(QWidget* control, const QString& text);

    bool closed_ = false;
};
