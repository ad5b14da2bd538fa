/*
 * The tests follow the language choice from files in the program folder to a stored setting.
 * Showing LanguageForm lists the language files and makes a button and a flag for each; a click
 * stores the file name, loads its texts for xlate and tells the window. The second half drives the
 * translator set-up, where RegXlate counts its attempts in the hive and the menu starts the count
 * again. Hive, clock, window and translator installer are global hooks, so the fixture sets what a
 * test needs and clears them all afterwards.
 */
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/language_form.h"
#include "foundation/log.h"
#include "foundation/skin_painter.h"
#include "foundation/translation.h"
#include "foundation/translator_setup.h"
#include "foundation/window_services.h"
#include "platform/system/clock.h"
#include "platform/system/translator.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

namespace {

// A plain 30 by 20 picture, large enough for the pixel tested at (5, 5). The buffer has to be open
// before the image is saved into it.
QByteArray Png(QColor colour) {
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders.state.Volserial = 4242;
        InstallHive(&hive);
        platform::SetClock(&clock);
        SetWindowServices(&window);
        ResetLogForTests();
    }
    void TearDown() override {
        ResetLogForTests();
        SetWindowServices(nullptr);
        platform::SetClock(nullptr);
        InstallHive(nullptr);
        // A test's installer may hold references to its local variables, so it must not outlive
        // the test; an installed translator would likewise change what later tests see.
        platform::SetTranslatorInstaller({});
        platform::RemoveTranslator();
    }
    // "<absent>" tells a key that was never stored from one stored as "none" or as empty text.
    QString Setting(const QString& key) const { return hive.GetValue(key, QStringLiteral("<absent>")); }

    TestFolders folders;
    ClsHive hive;
    platform::FixedClock clock;
    RecordingWindow window;
};

// A program folder without languages (a "/p=" that named the parent folder)
// gives no buttons; the notice says which folder is missing, and OK goes on
// without storing a choice, so a start with the right folder still asks.
TEST_F(LanguageTest, WithoutALanguagesFolderTheChooserSaysWhatIsMissing) {
    LanguageForm form;
    form.show();
    // Slot 0 belongs to no language, so a size of 1 means that no language button was made.
    EXPECT_EQ(form.BtnLang.size(), 1u);
    // isVisibleTo asks whether the label would show together with the form, so the answer does not
    // depend on the form's own state.
    ASSERT_TRUE(form.LblNoxlations->isVisibleTo(&form));
    ASSERT_TRUE(form.BtnOK->isVisibleTo(&form));
    EXPECT_EQ(form.LblNoxlations->property("tag").toString(),
              QStringLiteral("No \"languages\" folder in the program folder: ") + folders.programFolder +
                  QStringLiteral("languages is missing"));
    // The missing folder is explained in the form and is not logged as an error.
    EXPECT_EQ(ErrorFormText(), QString());
    form.BtnOK->click();
    EXPECT_EQ(Setting(QStringLiteral("lang")), QStringLiteral("<absent>"));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(LanguageTest, AFolderWithoutLanguageFilesOffersOkWhichStoresNone) {
    // The folder exists but holds no .txt file, so this is a different case from the missing
    // folder, with its own notice.
    folders.WriteProgramFile(QStringLiteral("languages/readme.md"), "not a language");
    LanguageForm form;
    form.show();
    EXPECT_EQ(form.BtnLang.size(), 1u);
    ASSERT_TRUE(form.LblNoxlations->isVisibleTo(&form));
    ASSERT_TRUE(form.BtnOK->isVisibleTo(&form));
    // The notice is painted from its tag; the label itself is emptied.
    EXPECT_EQ(form.LblNoxlations->property("tag").toString(),
              QStringLiteral("No Translations are available at present"));
    EXPECT_EQ(form.LblNoxlations->text(), QString());

    form.BtnOK->click();
    // Here OK stores "none", an answer that counts as a choice; with the folder missing the key
    // stays absent.
    EXPECT_EQ(Setting(QStringLiteral("lang")), QStringLiteral("none"));
    EXPECT_FALSE(form.isVisible());
}

class ThreeLanguages : public LanguageTest {
protected:
    void SetUp() override {
        LanguageTest::SetUp();
        // The first line is the caption of the button, the second the picture in the flags folder,
        // the third the character set. Lines of the form text^translation^ follow. The files are
        // written out of order and with mixed case to test the sorting.
        folders.WriteProgramFile(QStringLiteral("languages/Zulu.txt"),
                                 "isiZulu\r\nmissing.png\r\n0\r\nArial\r\n");
        folders.WriteProgramFile(QStringLiteral("languages/alpha.TXT"),
                                 "Alpha\r\nalpha.png\r\n0\r\nArial\r\nOK^Okay^\r\n");
        // This file is UTF-16 while the other two are single-byte text, so the form has to
        // recognise both.
        folders.WriteProgramFile(QStringLiteral("languages/Beta.txt"),
                                 Utf16LeFile(QStringLiteral("Русский\r\nbeta.png\r\n204\r\nArial\r\nOK^Хорошо^\r\n")));
        folders.WriteProgramFile(QStringLiteral("flags/alpha.png"), Png(Qt::red));
        folders.WriteProgramFile(QStringLiteral("flags/beta.png"), Png(Qt::blue));
        // The form is constructed before this set-up runs, so it must look for languages when it
        // is shown, and the files have to be in place by then.
        form.show();
    }
    LanguageForm form;
};

TEST_F(ThreeLanguages, OneButtonAndFlagPerFileStackedInNameOrder) {
    ASSERT_EQ(form.BtnLang.size(), 4u);
    ASSERT_EQ(form.picFlag.size(), 4u);
    // The order ignores case; comparing plain character codes would put Beta and Zulu before
    // alpha. Entry 0 is empty, which keeps the indexes equal to those of the buttons.
    EXPECT_EQ(form.languageFiles,
              (std::vector<QString>{QString(), "alpha.TXT", "Beta.txt", "Zulu.txt"}));
    const QStringList names = {QString(), QStringLiteral("Alpha"), QStringLiteral("Русский"),
                               QStringLiteral("isiZulu")};
    for (size_t i = 1; i <= 3; ++i) {
        const SkinLabel* button = form.BtnLang[i];
        const SkinLabel* previous = form.BtnLang[i - 1];
        EXPECT_EQ(button->property("tag").toString(), names[static_cast<int>(i)]);
        // Buttons are spaced 1.2 times their height: a height of 20 would put the next one 24
        // pixels lower.
        EXPECT_EQ(button->y(), previous->y() + qRound(1.2 * previous->height()));
        EXPECT_EQ(button->x(), previous->x());
        EXPECT_TRUE(button->isVisibleTo(&form));
        EXPECT_EQ(button->text(), QString());  // painted
        EXPECT_EQ(form.picFlag[i]->y(), button->y() + 2);
        EXPECT_TRUE(form.picFlag[i]->isVisibleTo(&form));
    }
    EXPECT_EQ(form.picFlag[1]->Picture().pixel(5, 5), QColor(Qt::red).rgb());
    EXPECT_EQ(form.picFlag[2]->Picture().pixel(5, 5), QColor(Qt::blue).rgb());
    // A missing flag keeps its button; the failure is reported.
    EXPECT_TRUE(form.picFlag[3]->Picture().isNull());
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral(" in Languageform_load - PLEASE report to ")))
        << ErrorFormText().toStdString();
    EXPECT_FALSE(form.LblNoxlations->isVisibleTo(&form));

    // Resizing must move or redraw what is there, not create the buttons and flags a second time.
    form.resize(form.width() + 40, form.height() + 40);
    EXPECT_EQ(form.BtnLang.size(), 4u);
    EXPECT_EQ(form.picFlag.size(), 4u);
}

TEST_F(ThreeLanguages, ChoosingALanguageStoresAndLoadsItAndTellsTheWindow) {
    SkinLabel* button = form.BtnLang[2];
    const QPointF inside(10, 10);
    // The press and release go straight to the button, at a point inside it, so the test does not
    // depend on the real mouse.
    QMouseEvent press(QEvent::MouseButtonPress, inside, button->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, button->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(Setting(QStringLiteral("lang")), QStringLiteral("Beta.txt"));
    // The translation comes from the chosen file, which shows that it was loaded and not merely
    // stored.
    EXPECT_EQ(xlate(QStringLiteral("OK")), QStringLiteral("Хорошо"));
    EXPECT_EQ(folders.state.charset, 204);
    EXPECT_EQ(window.languageChanges, 1);
    // The pressed look has been taken back by the time the form closes.
    EXPECT_EQ(BorderStyle(form.BtnLang[2]), 0);
    EXPECT_FALSE(form.isVisible());
    // The tolerance allows for rounding when the fractions are added to the clock's starting value
    // of 1000.
    EXPECT_GE(clock.MonotonicSeconds(), 1000.0 + 0.15 + 0.2 - 1e-9);  // the press, then the pause
}

// The translator set-up.

const QByteArray kRegistration =
    "REGEDIT4\r\n[HKEY_CLASSES_ROOT\\Xlate]\r\n\"Path\"=\"C:/Program Files/Feltmark 7/xlate.dll\"\r\n";

class TranslatorSetup : public LanguageTest {
protected:
    // The box must match character for character, spelling included; only the attempt number
    // changes.
    QString FailureBox(int attempt) const {
        return QStringLiteral(
                   "Feltmark: INFORMATION - An error occurred trying to add the translation function, If you are "
                   "on Windows 7 or Vista, you need to close the program, right click the Feltmark Icon and 'Run "
                   "as Adminstrator'.\r\nAttempt %1 of 3 (to reset the attempt count choose 'help','Install "
                   "Translator')\r\nYou can continue for now without translations.")
            .arg(attempt);
    }
    const QString kAdding = QStringLiteral("Feltmark: Adding language translator\r\nThis may take a few seconds");
};

// Returns the text with both language codes attached, so a test can see which translations were
// asked for. Russian gets real Cyrillic text, to show that it reaches the message unharmed.
struct Echo : platform::Translator {
    QString Translate(const QString& text, const QString& from, const QString& to) override {
        if (to == QStringLiteral("ru")) return QStringLiteral("Добро пожаловать");
        return text + QLatin1Char('/') + from + QLatin1Char('-') + to;
    }
};

TEST_F(TranslatorSetup, NothingHappensWithoutARegistrationFileOrOnceInstalled) {
    // Without xlate.reg nothing is tried, and so no attempt is counted.
    EXPECT_EQ(RegXlate(), QString());
    EXPECT_EQ(Setting(QStringLiteral("XLT")), QStringLiteral("<absent>"));

    folders.WriteProgramFile(QStringLiteral("xlate.reg"), kRegistration);
    // "Y" marks the translator as installed; RegXlate then stops before counting, even though the
    // file is there.
    hive.SetValue(QStringLiteral("RXL"), QStringLiteral("Y"));
    EXPECT_EQ(RegXlate(), QString());
    EXPECT_EQ(Setting(QStringLiteral("XLT")), QStringLiteral("<absent>"));
    EXPECT_TRUE(window.plainMessages.isEmpty());
}

TEST_F(TranslatorSetup, WithoutATranslatorThreeAttemptsFailAndTheMenuResetsTheCount) {
    const QString reg = folders.WriteProgramFile(QStringLiteral("xlate.reg"), kRegistration);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_EQ(RegXlate(), QString());
        // The count is stored with a leading space, as " 1", so a comparison with "1" would fail.
        EXPECT_EQ(Setting(QStringLiteral("XLT")), QStringLiteral(" %1").arg(attempt));
        if (attempt == 1) {
            // The file now names this program's folder, and is written back as text.
            QFile file(reg);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The old path gives way to the program folder, followed directly by the file name.
            // Writing the text back adds one more line end, so the file closes with two.
            EXPECT_EQ(file.readAll(), "REGEDIT4\r\n[HKEY_CLASSES_ROOT\\Xlate]\r\n\"Path\"=\"" +
                                          folders.programFolder.toLocal8Bit() + "xlate.dll\"\r\n\r\n");
        }
    }
    // Each attempt shows two messages, the notice beforehand and then the failure with its number.
    EXPECT_EQ(window.plainMessages, (QStringList{kAdding, FailureBox(1), kAdding, FailureBox(2), kAdding,
                                                 FailureBox(3)}));
    window.plainMessages.clear();
    EXPECT_EQ(RegXlate(), QString());  // the fourth is not tried
    // The fourth call still raises the count but returns before showing anything.
    EXPECT_EQ(Setting(QStringLiteral("XLT")), QStringLiteral(" 4"));
    EXPECT_TRUE(window.plainMessages.isEmpty());

    mnuTranslator_Click();
    EXPECT_EQ(window.plainMessages, (QStringList{kAdding, FailureBox(1)}));
    // The menu clears the count before trying, so this attempt is number 1 again and not 5.
    EXPECT_EQ(Setting(QStringLiteral("XLT")), QStringLiteral(" 1"));
    EXPECT_EQ(Setting(QStringLiteral("RXL")), QStringLiteral("N"));
    EXPECT_TRUE(window.boxes.empty());

}

TEST_F(TranslatorSetup, AnInstalledTranslatorGreetsInFourLanguagesOnce) {
    folders.WriteProgramFile(QStringLiteral("xlate.reg"), kRegistration);
    QString handed;
    // Stands in for a real installation: it notes which file it was given and supplies a working
    // translator.
    platform::SetTranslatorInstaller([&](const QString& file) {
        handed = file;
        return std::make_unique<Echo>();
    });
    mnuTranslator_Click();
    EXPECT_EQ(handed, folders.programFolder + QStringLiteral("xlate.reg"));
    ASSERT_EQ(window.boxes.size(), 1u);
    // The first Welcome is the untranslated English; the four after it are asked for from "en" to
    // French, German, Russian and Thai.
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Translator successfuly installed.\r\n\r\nWelcome\r\n"
                                                     "Welcome/en-fr\r\nWelcome/en-de\r\nДобро пожаловать\r\n"
                                                     "Welcome/en-th"));
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Translations"));
    EXPECT_EQ(window.boxes[0].buttons, 0);
    EXPECT_EQ(window.boxes[0].options.ybtext, QStringLiteral("Yes"));
    EXPECT_EQ(window.boxes[0].options.nbtext, QStringLiteral("No"));
    EXPECT_EQ(Setting(QStringLiteral("RXL")), QStringLiteral("Y"));

    // The stored "Y" ends this call at once: no second greeting, and the count stays at 1.
    EXPECT_EQ(RegXlate(), QString());  // done already
    EXPECT_EQ(Setting(QStringLiteral("XLT")), QStringLiteral(" 1"));
}

}  // namespace
