#pragma once
// The language chooser: one skinned button with its flag per language file in
// the program folder's "languages" folder. A click stores the choice in the
// setting "lang", loads the language and tells the main window; OK (shown when
// the folder holds no language file) stores "none". Without the folder the
// notice names the folder looked for and OK stores nothing. The window fills
// itself on its first resize, that is when it is first shown.
#include <QString>
#include <vector>

#include "foundation/skinned_form.h"

class QPushButton;

class LanguageForm : public SkinnedForm {
    Q_OBJECT
public:
    explicit LanguageForm(QWidget* parent = nullptr);

    // BtnLang[0] and picFlag[0] are the hidden templates; element i belongs to
    // languageFiles[i] (languageFiles[0] is unused).
    std::vector<SkinLabel*> BtnLang;
    std::vector<PictureBox*> picFlag;
    QLabel* LblNoxlations = nullptr;
    QPushButton* BtnOK = nullptr;
    std::vector<QString> languageFiles;
    // The program folder has no "languages" folder: the notice says so and OK
    // stores no choice.
    bool NoLanguagesFolder = false;

    void BtnLang_Click(int Index);
    void BtnOK_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Languageform_load();
    void AddLanguage(const QString& fileName, const QString& folder);
};

// Shows the chooser and waits for the choice (the "Language" menu item, and
// the first start, when the setting "lang" is empty).
void ShowLanguageForm(QWidget* parent);
