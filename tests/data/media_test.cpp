// The shipped pictures, sounds and texts as the build writes them: every
// picture at the size the game asks for it, the word sheet's pieces inside
// the rectangles the game cuts, each Pool ball's face in its own cell, the
// sounds readable by the sound layer (the queued ones in the format whose
// length the queue estimates), the language file and its flag loading
// through the program's own readers, and the hints one per line.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRect>

#include "foundation/file_helpers.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/language_form.h"
#include "foundation/log.h"
#include "foundation/referee_voice.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "platform/sound/wave_file.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

namespace {

const QString kBuiltData = QStringLiteral(FELTMARK_BUILT_DATA_DIR "/");

QImage Picture(const QString& relative) { return QImage(kBuiltData + relative); }

TEST(MediaPictures, EveryPictureHasItsSizeAndTheTransparencyItIsDrawnWith) {
    struct Case {
        const char* file;
        int width, height;
        bool alpha;  // drawn blended: must carry its own transparency
    };
    const Case cases[] = {
        {"pics/mytable.jpg", 800, 400, false},  {"pics/chalk.png", 32, 32, true},
        {"pics/net.png", 128, 128, true},       {"pics/shadow.png", 32, 32, true},
        {"pics/leather.jpg", 128, 128, false},  {"pics/baize.jpg", 256, 256, false},
        {"pics/blank.png", 1, 1, false},        {"pics/panel.jpg", 256, 128, false},
        {"pics/cue.png", 32, 256, false},       {"pics/words.png", 256, 256, true},
        {"pics/floor.jpg", 256, 256, false},    {"pics/glass.png", 32, 32, true},
        {"pics/environ.jpg", 512, 512, false},  {"pics/bricks.jpg", 256, 256, false},
        {"pics/mahogany.jpg", 128, 128, false}, {"pics/broken.png", 128, 128, true},
        {"pics/burr.jpg", 128, 32, false},      {"pics/shadsq.png", 128, 128, true},
        {"pics/tj.png", 32, 1, true},           {"pics/poolballs.png", 512, 512, false},
        {"pics/pool_table.png", 1024, 549, false},
        {"pics/skin_bg.png", 128, 128, false},  {"pics/skin_btn.png", 64, 24, false},
        {"pics/splash_logo.png", 160, 130, true}, {"pics/splash_prev.png", 24, 24, true},
        {"pics/splash_next.png", 24, 24, true}, {"pics/splash_close.png", 24, 24, true},
        {"pics/shield.png", 16, 16, true},      {"pics/shield_red.png", 16, 16, true},
        {"pics/aim_cursor.png", 32, 32, true},
    };
    for (const Case& c : cases) {
        const QImage image = Picture(QString::fromLatin1(c.file));
        ASSERT_FALSE(image.isNull()) << c.file;
        EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.file;
        EXPECT_EQ(image.hasAlphaChannel(), c.alpha) << c.file;
    }
    // The blank picture stands for "no texture": pure white.
    EXPECT_EQ(Picture(QStringLiteral("pics/blank.png")).pixel(0, 0), qRgb(255, 255, 255));
}

TEST(MediaPictures, ShadowsFadeToNothingAtTheirRim) {
    // Drawn with border addressing or as a square quad: a visible rim would
    // show the quad's edge on the cloth.
    for (const char* file : {"pics/shadow.png", "pics/shadsq.png"}) {
        const QImage image = Picture(QString::fromLatin1(file));
        ASSERT_FALSE(image.isNull()) << file;
        const int w = image.width(), h = image.height();
        for (const QPoint& p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w / 2, 0)})
            EXPECT_LT(qAlpha(image.pixel(p)), 8) << file << " at " << p.x() << "," << p.y();
        EXPECT_GT(qAlpha(image.pixel(w / 2, h / 2)), 100) << file;
        EXPECT_LT(qGray(image.pixel(w / 2, h / 2)), 10) << file;  // black
    }
    const QImage guide = Picture(QStringLiteral("pics/tj.png"));
    EXPECT_LT(qAlpha(guide.pixel(0, 0)), 8);
    EXPECT_LT(qAlpha(guide.pixel(31, 0)), 8);
    EXPECT_EQ(qAlpha(guide.pixel(16, 0)), 255);
}

// The rectangles the game cuts from the word sheet (x, y, width, height).
struct Cell {
    const char* name;
    QRect rect;
};
const Cell kWordCells[] = {
    {"thick line", QRect(213, 15, 5, 24)},   {"spot", QRect(220, 20, 11, 11)},
    {"halo", QRect(13, 111, 67, 67)},        {"plain vertex", QRect(191, 51, 14, 14)},
    {"highlit vertex", QRect(210, 51, 14, 14)}, {"selected vertex", QRect(225, 51, 14, 14)},
    {"paused", QRect(137, 157, 59, 24)},     {"cue side", QRect(86, 147, 45, 33)},
    {"replay paused", QRect(136, 112, 60, 3)}, {"foul", QRect(32, 12, 129, 57)},
    {"miscue", QRect(163, 230, 79, 18)},     {"game over", QRect(12, 73, 181, 37)},
    {"won", QRect(18, 186, 134, 32)},        {"lost", QRect(19, 220, 137, 29)},
    {"next leg", QRect(155, 193, 99, 28)},
};

TEST(MediaPictures, EveryPieceOfTheWordSheetLiesInsideTheRectangleCutForIt) {
    const QImage sheet = Picture(QStringLiteral("pics/words.png"));
    ASSERT_EQ(sheet.size(), QSize(256, 256));
    for (const Cell& cell : kWordCells) {
        int seen = 0;
        for (int y = cell.rect.top(); y <= cell.rect.bottom(); ++y)
            for (int x = cell.rect.left(); x <= cell.rect.right(); ++x) seen += qAlpha(sheet.pixel(x, y)) > 128;
        EXPECT_GT(seen, cell.rect.width() * cell.rect.height() / 10) << cell.name << " is nearly empty";
    }
    // Nothing outside the cells: a piece spilling over its rectangle is cut off in the game.
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const bool inCell = std::any_of(std::begin(kWordCells), std::end(kWordCells),
                                            [&](const Cell& c) { return c.rect.contains(x, y); });
            if (!inCell) {
                ASSERT_EQ(qAlpha(sheet.pixel(x, y)), 0) << "stray pixel at " << x << "," << y;
            }
        }
    }
    // The cloth's lines and spots are white (the thin lines read the texel 215, 24).
    EXPECT_EQ(sheet.pixel(215, 24), qRgba(255, 255, 255, 255));
    EXPECT_EQ(sheet.pixel(225, 25), qRgba(255, 255, 255, 255));
    // The lost picture is cut 31 rows high off line: the two extra rows stay clear of other pieces.
    for (int x = 19; x < 19 + 137; ++x)
        for (int y = 249; y <= 250; ++y) EXPECT_EQ(qAlpha(sheet.pixel(x, y)), 0) << x << "," << y;
}

TEST(MediaPictures, EachPoolBallsFaceIsInTheCellOfItsIndex) {
    // Cell i - 1 holds ball i of the Pool rack. A cell's corner shows the
    // ball's equator (its colour, or a stripe's colour), the point a third of
    // the way to the centre is colour on a solid and white on a stripe's cap,
    // and the centre is the white roundel of its number.
    const QImage sheet = Picture(QStringLiteral("pics/poolballs.png"));
    ASSERT_EQ(sheet.size(), QSize(512, 512));
    enum Kind { Cue, Solid, Stripe };
    struct Case {
        int ball;
        Kind kind;
        QRgb colour;
    };
    const QRgb yellow = qRgb(220, 180, 0), blue = qRgb(0, 20, 200), red = qRgb(200, 0, 0), purple = qRgb(150, 20, 250),
               orange = qRgb(255, 100, 20), green = qRgb(0, 180, 50), brown = qRgb(100, 50, 20), black = qRgb(20, 20, 20);
    const Case cases[] = {
        {1, Cue, 0},           {2, Solid, yellow},   {3, Solid, blue},     {4, Solid, red},
        {5, Stripe, purple},   {6, Solid, orange},   {7, Solid, green},    {8, Solid, brown},
        {9, Solid, black},     {10, Stripe, yellow}, {11, Stripe, blue},   {12, Stripe, red},
        {13, Solid, purple},   {14, Stripe, orange}, {15, Stripe, green},  {16, Stripe, brown},
    };
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 12 && std::abs(qGreen(a) - qGreen(b)) < 12 && std::abs(qBlue(a) - qBlue(b)) < 12;
    };
    const auto white = [](QRgb c) { return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 225; };
    for (const Case& c : cases) {
        const QPoint origin(((c.ball - 1) % 4) * 128, ((c.ball - 1) / 4) * 128);
        const QRgb corner = sheet.pixel(origin + QPoint(3, 3));
        const QRgb between = sheet.pixel(origin + QPoint(64 - 35, 64));
        const QRgb centre = sheet.pixel(origin + QPoint(64, 64 - 17));  // in the roundel, above the number
        if (c.kind == Cue) {
            EXPECT_TRUE(white(corner) && white(between) && white(centre)) << "ball " << c.ball;
            continue;
        }
        EXPECT_TRUE(near(corner, c.colour)) << "ball " << c.ball << " corner " << std::hex << corner;
        EXPECT_TRUE(c.kind == Solid ? near(between, c.colour) : white(between)) << "ball " << c.ball;
        EXPECT_TRUE(white(centre)) << "ball " << c.ball;
    }
}

TEST(MediaSounds, TheTableSoundsLoadThroughTheSoundLayer) {
    for (const char* name : {"click", "bounce", "strike", "hardstrike", "pot", "toss", "smash", "nudge", "pop"}) {
        const QString path = kBuiltData + QStringLiteral("sounds/table/") + QString::fromLatin1(name) + QStringLiteral(".wav");
        const platform::WaveData wave = platform::ReadWaveFile(path);
        EXPECT_EQ(wave.format.nChannels, 1) << name;
        EXPECT_EQ(wave.format.nBitsPerSample, 16) << name;
        EXPECT_GT(wave.bytes.size(), 1000u) << name;
        EXPECT_LT(wave.bytes.size(), 400000u) << name << " is not short";  // table sounds overlap many times a second
    }
}

TEST(MediaSounds, EveryQueuedFileIsSixteenBitMonoAt22050) {
    // The referee's queue estimates a file's length as its bytes / 44000:
    // right only for this format, or calls overlap or leave gaps.
    QStringList files;
    for (const QString& w : NumberWords)
        if (!w.isEmpty()) files << QStringLiteral("sounds/ref/") + w;
    for (const QString& w : TensWords)
        if (!w.isEmpty()) files << QStringLiteral("sounds/ref/") + w;
    files << QStringLiteral("sounds/ref/ONEHUNDREDAND") << QStringLiteral("sounds/ref/onehundred")
          << QStringLiteral("sounds/ref/foul") << QStringLiteral("sounds/ref/miss") << QStringLiteral("sounds/ref/freeball")
          << QStringLiteral("sounds/crowd/applause") << QStringLiteral("sounds/crowd/cheer")
          << QStringLiteral("sounds/crowd/ripple") << QStringLiteral("sounds/table/challenge");
    for (const QString& file : files) {
        const QString path = kBuiltData + file + QStringLiteral(".wav");
        ASSERT_TRUE(QFile::exists(path)) << file.toStdString();  // exact name: the files are opened by it
        const platform::WaveData wave = platform::ReadWaveFile(path);
        EXPECT_EQ(wave.format.nFormatTag, 1) << file.toStdString();
        EXPECT_EQ(wave.format.nChannels, 1) << file.toStdString();
        EXPECT_EQ(wave.format.lSamplesPerSec, 22050) << file.toStdString();
        EXPECT_EQ(wave.format.nBitsPerSample, 16) << file.toStdString();
        EXPECT_GT(wave.bytes.size(), 4400u) << file.toStdString() << " holds under a tenth of a second";
    }
}

class MediaTexts : public ::testing::Test {
protected:
    void SetUp() override {
        InstallHive(&hive);
        SetWindowServices(&window);
        ResetLogForTests();
        Shared().ProgramFolder = kBuiltData;
    }
    void TearDown() override {
        ResetLogForTests();
        SetWindowServices(nullptr);
        InstallHive(nullptr);
    }
    TestFolders folders;  // a state of this test's own
    ClsHive hive;
    RecordingWindow window;
};

TEST_F(MediaTexts, TheEnglishLanguageFileAndItsFlagLoad) {
    LoadTranslations(QStringLiteral("English.txt"));
    EXPECT_TRUE(ErrorFormText().isEmpty()) << ErrorFormText().toStdString();
    EXPECT_EQ(Shared().charset, 0);
    EXPECT_EQ(Shared().MyFontName, QStringLiteral("Arial"));

    QFile file(kBuiltData + QStringLiteral("languages/English.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    const QString flag = QString::fromLatin1(lines[1]).trimmed();
    EXPECT_FALSE(QImage(kBuiltData + QStringLiteral("flags/") + flag).isNull()) << flag.toStdString();
}

TEST_F(MediaTexts, TheLanguageChooserOffersEnglishWithItsFlag) {
    LanguageForm form;
    form.show();
    EXPECT_TRUE(ErrorFormText().isEmpty()) << ErrorFormText().toStdString();
    ASSERT_EQ(form.BtnLang.size(), 2u);  // the template and English
    EXPECT_EQ(form.languageFiles[1], QStringLiteral("English.txt"));
    EXPECT_EQ(form.BtnLang[1]->property("tag").toString(), QStringLiteral("English"));
    ASSERT_EQ(form.picFlag.size(), 2u);
    EXPECT_FALSE(form.picFlag[1]->Picture().isNull());
}

TEST_F(MediaTexts, CountryFlagsAreReadableGifs) {
    // The lobby shows flags\<country>.gif; "en" is the country a new player has.
    for (const char* code : {"en", "uk", "gb", "us", "fr", "de", "ru", "th", "ie", "sco"}) {
        const QImage flag(kBuiltData + QStringLiteral("flags/") + QString::fromLatin1(code) + QStringLiteral(".gif"));
        EXPECT_FALSE(flag.isNull()) << code;
        EXPECT_EQ(flag.size(), QSize(24, 16)) << code;
    }
}

TEST_F(MediaTexts, HintsAreOneANSILinePerHint) {
    // Read as the program reads it: ANSI, line by line; "]" marks a line break in a hint.
    QFile file(kBuiltData + QStringLiteral("hints.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    bool first = true;
    int count = 0;
    for (QString line = ReadTextLine(file, false, first); line != QStringLiteral("<EOF>");
         line = ReadTextLine(file, false, first)) {
        first = false;
        ++count;
        line = ByteTextToText(line);
        EXPECT_FALSE(line.trimmed().isEmpty()) << "hint " << count << " is empty";
        EXPECT_FALSE(line.contains(QLatin1Char('\r'))) << "hint " << count;
        EXPECT_LE(line.size(), 200) << "hint " << count << " is too long for the start screen";
    }
    EXPECT_GT(count, 0);
}

}  // namespace
