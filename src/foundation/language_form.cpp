/*
 * Builds the chooser in two stages: the constructor makes hidden templates, the notice and OK, and
 * the first resize scans the folder and adds a button and flag for each file. The button, flag and
 * file-name lists grow together from index 0, the template, so the index a button passes to its
 * click handler finds its file. Loading goes in steps that trap their own errors, so one bad file
 * or picture costs only its own part. Either click handler ends the dialog, which releases the
 * caller waiting in exec().
 */
#include "foundation/language_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QResizeEvent>
#include <cmath>

#include "foundation/error_trap.h"
#include "foundation/file_helpers.h"
#include "foundation/language_file.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/skin_painter.h"
#include "foundation/support_address.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "platform/system/clock.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace {

// The window as designed, in pixels.
constexpr int kFormWidth = 280;
constexpr int kFormHeight = 300;
const QRect kButtonTemplate(84, 10, 170, 25);
const QRect kFlagTemplate(40, 12, 30, 20);
const QRect kNoTranslations(20, 40, 240, 60);
const QRect kOk(105, 255, 70, 28);
const QColor kFormText(235, 235, 210);

// Runs one step of the load; a failure is reported with the error window shown,
// and the load goes on.
template <class Body>
void LoadStep(Body&& body) {
    // After a trapped failure the variables a step was to set keep what they held: folderExists
    // stays false, for one, and the load takes the branch for a missing folder.
    TrapErrors(std::forward<Body>(body),
               [](const ProgramError& e) {
                   return AtLineIn(e, QStringLiteral("Languageform_load")) +
                          QStringLiteral(" - PLEASE report to ") + SupportAddress();
               },
               true);
}

}  // namespace

LanguageForm::LanguageForm(QWidget* parent) : SkinnedForm(parent) {
    setWindowTitle(QStringLiteral("Language"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    TextColor = kFormText;

    auto* templateButton = new SkinLabel(this);
    templateButton->setText(QStringLiteral("Language"));
    templateButton->setGeometry(kButtonTemplate);
    SetBackColor(templateButton, kSkinFixedButton);
    templateButton->hide();
    BtnLang.push_back(templateButton);

    auto* templateFlag = new PictureBox(this);
    templateFlag->setGeometry(kFlagTemplate);
    templateFlag->hide();
    picFlag.push_back(templateFlag);

    LblNoxlations = new QLabel(QStringLiteral("No Translations are available at present"), this);
    LblNoxlations->setGeometry(kNoTranslations);
    LblNoxlations->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblNoxlations->hide();

    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setGeometry(kOk);
    BtnOK->hide();
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOK_Click(); });

    // An empty name at index 0 keeps languageFiles level with the templates in BtnLang and
    // picFlag.
    languageFiles.emplace_back();
    TranslateForm(this);
    resize(kFormWidth, kFormHeight);
}

void LanguageForm::resizeEvent(QResizeEvent* event) {
    SkinnedForm::resizeEvent(event);
    Languageform_load();
}

void LanguageForm::Languageform_load() {
    // More than the template means the list was built, so later resizes add no second set of
    // buttons. While no language file was found the size stays 1 and a resize looks again.
    if (BtnLang.size() > 1) return;

    const QString folder = platform::FindFile(Shared().ProgramFolder + QStringLiteral("languages"));
    bool folderExists = false;
    LoadStep([&] { folderExists = QFileInfo(folder).isDir(); });
    if (folderExists) {
        QStringList files;
        LoadStep([&] {
            // The case-blind name order becomes the order of the buttons from top to bottom.
            files = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
            if (files.isEmpty()) {
                LblNoxlations->show();
                BtnOK->show();
            }
        });
        for (const QString& fileName : files) AddLanguage(fileName, folder);
    } else {
        // Nothing to choose from: say which folder is missing (a "/p=" whose
        // folder lacks its last "/" names the parent folder) and let OK go on
        // without storing a choice, so the next start asks again.
        LoadStep([&] {
            NoLanguagesFolder = true;
            // The painter draws a label's tag.
            LblNoxlations->setProperty("tag", QStringLiteral("No \"languages\" folder in the program folder: ") +
                                                  QFileInfo(folder).absoluteFilePath() + QStringLiteral(" is missing"));
            LblNoxlations->show();
            BtnOK->show();
        });
    }

    LoadStep([&] {
        PaintForm(*this, true);
        raise();
    });
}

// The button is added even when the header could not be read, with whatever names were got by
// then, so the three lists stay level.
void LanguageForm::AddLanguage(const QString& fileName, const QString& folder) {
    QString displayName;
    QString flagName;
    LoadStep([&] {
        LanguageFileReader file(folder + QLatin1Char('/') + fileName);
        displayName = file.HeaderLine();
        flagName = file.HeaderLine();
        file.HeaderLine();  // the character set and the font:
        file.HeaderLine();  // the translation's business
    });

    const SkinLabel* previous = BtnLang.back();
    auto* button = new SkinLabel(this);
    // Each button sits 1.2 heights below the one before: from the template at y 10 with height 25
    // the first comes at 10 + 30 = 40, the next at 70.
    button->setGeometry(previous->x(),
                        static_cast<int>(std::nearbyint(previous->y() + 1.2 * previous->height())),
                        previous->width(), previous->height());
    button->setFont(BtnLang.front()->font());
    SetBackColor(button, BackColor(BtnLang.front()));
    // Taken before the push_back, so it is the position the button is about to get; the lambda
    // keeps a copy.
    const int index = static_cast<int>(BtnLang.size());
    connect(button, &SkinLabel::Click, this, [this, index] { BtnLang_Click(index); });
    BtnLang.push_back(button);
    languageFiles.push_back(fileName);
    button->setProperty("tag", displayName);
    button->show();

    auto* flag = new PictureBox(this);
    flag->setGeometry(picFlag.front()->x(), button->y() + 2, picFlag.front()->width(), picFlag.front()->height());
    picFlag.push_back(flag);
    // A missing or unreadable picture is reported and leaves the flag without one; the language
    // can still be chosen.
    LoadStep([&] {
        const QString path =
            platform::PathInFolder(Shared().ProgramFolder + QStringLiteral("flags"), flagName);
        if (!QFileInfo(path).isFile()) RaiseError(QStringLiteral("File not found: ") + flagName, 53);
        const QImage picture(path);
        if (picture.isNull()) RaiseError(QStringLiteral("Invalid picture: ") + flagName, 481);
        flag->SetPicture(picture);
    });
    flag->show();
    flag->raise();
}

// The choice is stored before it is loaded, so a translation that fails to load is still the
// stored language. The dialog closes either way, as hide() and done() stand outside the trap.
void LanguageForm::BtnLang_Click(int Index) {
    TrapErrors(QStringLiteral("BtnLang_Click"), [&] {
        PressAnimation(*this, BtnLang.at(static_cast<size_t>(Index)));
        platform::TheClock().SleepMs(200);
        const QString file = languageFiles.at(static_cast<size_t>(Index));
        Hive().SetValue(QStringLiteral("lang"), file);
        LoadTranslations(file);
        Window().LanguageChanged();
    });
    hide();
    done(QDialog::Accepted);
}

void LanguageForm::BtnOK_Click() {
    // Storing "none" makes the setting non-empty, so the next start does not take it for a first
    // start.
    if (!NoLanguagesFolder)
        TrapErrors(QStringLiteral("BtnOK_Click"), [] { Hive().SetValue(QStringLiteral("lang"), QStringLiteral("none")); });
    done(QDialog::Accepted);
}

void ShowLanguageForm(QWidget* parent) {
    // The form lives on the stack, and its child widgets go with it once exec() returns.
    LanguageForm form(parent);
    form.exec();
}
