// The texture pool: pictures through the .dds cache on the OpenGL device
// (drawn and read back), and the pool's bookkeeping on the recording device.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <cstdlib>

#include "engine/engine_fixture.h"
#include "engine/gl_engine_fixture.h"
#include "engine/texture_pool.h"
#include "engine/vertex_records.h"
#include "platform/gfx/dds_file.h"

namespace engine_test {
namespace {

// A picture whose colour changes along x and alpha along y: each 4 x 4
// block's colours lie on one line, as DXT3 keeps them, so its error stays
// that of the 5:6:5 end colours and the 4-bit alpha.
QImage Ramp(int size) {
    // The size must lie between 2 and 32: a size of 1 would divide by zero, and from row 32 on the
    // alpha 255 - y * 8 would fall below 0. At size 16 the colour steps by 17 for each column and
    // alpha ends at 135.
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int c = x * 255 / (size - 1);
            image.setPixel(x, y, qRgba(c, 255 - c, 128, 255 - y * 8));
        }
    }
    return image;
}

// The tests use colours whose channels are 0 or 255. These survive 5:6:5 compression unchanged, so
// the tests can compare pixels exactly.
QImage Plain(int size, QRgb colour) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// PNG is lossless and keeps alpha, so whatever difference a test finds comes from the texture's
// own compression.
QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ReadFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void SetModified(const QString& path, const QDateTime& when) {
    QFile f(path);
    // Qt can set a file's time only while it is open. ReadWrite leaves the contents alone, where
    // WriteOnly would cut the file to nothing.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// The largest difference of any channel of any pixel.
int Difference(const QImage& a, const QImage& b) {
    // Walks the first picture's size, so the second must be at least as large.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

// Runs the pool on the real OpenGL device, so a test can judge a texture by the pixels it draws.
class TexturePoolGlTest : public GlEngineTest {
protected:
    // The pooled texture drawn 1:1 at the top left corner, read back.
    QImage Drawn(int16_t index, int size) {
        // Cleared first so that a texture that failed to load shows up as background or plain
        // white rather than as the previous picture.
        engine->d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(kBackground), 1, 0);
        engine->d3ddevice->SetTexture(0, pool->TexturePool[index].texture);
        // At one texel to one pixel with point sampling, no neighbours are blended in and exact
        // comparison is possible.
        engine->SetFilter(D3DTEXF_POINT);
        engine->SetFVF(kTLTexVertexFvf);
        engine->DrawTexturedRect2D(RECT{0, 0, size, size}, static_cast<int32_t>(0xFFFFFFFFu),
                                   {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}});
        // The stage is emptied so that a later draw does not pick this texture up by accident.
        engine->d3ddevice->SetTexture(0, nullptr);
        return ReadBack().copy(0, 0, size, size);
    }

    void SetUp() override {
        GlEngineTest::SetUp();
        pool = std::make_unique<PooledTextures>(*engine);
    }
    void TearDown() override {
        // The pool was built on the engine, so it must go before the base class takes the engine
        // down.
        pool.reset();
        GlEngineTest::TearDown();
    }

    std::unique_ptr<PooledTextures> pool;
};

TEST_F(TexturePoolGlTest, PictureIsCachedAndLoadedAgainFromTheCacheWithTheSamePixels) {
    const QImage picture = Ramp(16);
    const QString path = folders.WriteProgramFile(QStringLiteral("pics/ramp.png"), Png(picture));
    const int16_t i = pool->PoolTexture(QStringLiteral("pics\\ramp.png"), 0, 0, 1);
    // Indexes start at 1; 0 is the answer for a failure or an unknown name.
    ASSERT_EQ(i, 1);
    ASSERT_TRUE(pool->TexturePool[i].texture);
    EXPECT_EQ(pool->TexturePool[i].texture->GetLevelCount(), 5);  // 16, 8, 4, 2, 1
    EXPECT_EQ(pool->TexturePool[i].texture->GetLevelDesc(0).Format, D3DFMT_DXT3);
    // The separator is stored as %5C, so the cache is one flat file name. The 0x0 is the size as
    // requested, meaning the picture's own, not the 16 by 16 that results.
    const QString cache = folders.dataFolder + QStringLiteral("pics%5Cramp.png@0x0.dds");
    ASSERT_TRUE(QFileInfo::exists(cache));
    const QImage fromPicture = Drawn(i, 16);
    // What is drawn is what the cache file's blocks hold, and that is the
    // picture within DXT3's error (4-bit alpha; colours between two 5:6:5 end
    // colours per block).
    const platform::Dxt3Texture stored = platform::LoadDdsFile(cache);
    ASSERT_EQ(stored.levels.size(), 5u);
    EXPECT_LE(Difference(fromPicture, platform::DecompressDxt3(stored.levels[0], 16, 16)), 1);
    // The bound leaves room for compression loss: 4-bit alpha values are 17 apart, for example, so
    // rounding can shift alpha by up to 16 at worst.
    EXPECT_LE(Difference(fromPicture, picture), 32);

    // The picture is now unreadable but older than its cache: the cache is used.
    ASSERT_TRUE(QFile::remove(path));
    // The new contents cannot be decoded, so correct pixels below can only have come from the
    // cache.
    folders.WriteProgramFile(QStringLiteral("pics/ramp.png"), QByteArray("not a picture"));
    // Rewriting the picture made it newer than the cache. It is set back a minute so that the age
    // check favours the cache.
    SetModified(path, QFileInfo(cache).lastModified().addSecs(-60));
    EXPECT_EQ(pool->PoolTexture(QStringLiteral("pics\\ramp.png"), 0, 0, 1), i);
    ASSERT_TRUE(pool->TexturePool[i].texture);
    // Exact equality is fair here: both draws come from the same compressed blocks.
    EXPECT_EQ(Drawn(i, 16), fromPicture);
}

TEST_F(TexturePoolGlTest, ChangedPictureRefreshesItsCacheAndSizesHaveTheirOwnFiles) {
    const QString path = folders.WriteProgramFile(QStringLiteral("pics/plain.png"), Png(Plain(8, 0xFFFF0000)));
    const int16_t i = pool->PoolTexture(QStringLiteral("pics\\plain.png"), 8, 8, 1);
    EXPECT_EQ(Drawn(i, 8).pixel(3, 3), 0xFFFF0000u);
    const QString cache = folders.dataFolder + QStringLiteral("pics%5Cplain.png@8x8.dds");
    const QByteArray redCache = ReadFileBytes(cache);

    folders.WriteProgramFile(QStringLiteral("pics/plain.png"), Png(Plain(8, 0xFF00FF00)));
    // Moved a full minute ahead, so the picture counts as newer even where file times are coarse
    // or both files were written within one tick.
    SetModified(path, QFileInfo(cache).lastModified().addSecs(60));
    pool->PoolTexture(QStringLiteral("pics\\plain.png"), 8, 8, 1);
    EXPECT_EQ(Drawn(i, 8).pixel(3, 3), 0xFF00FF00u);
    EXPECT_NE(ReadFileBytes(cache), redCache);

    // Another size is another cache file, made at that size.
    const int16_t j = pool->PoolTexture(QStringLiteral("pics/plain.png"), 4, 2, 1);
    EXPECT_EQ(j, 2);  // names compare exactly: "/" is not "\"
    EXPECT_TRUE(QFileInfo::exists(folders.dataFolder + QStringLiteral("pics%5Cplain.png@4x2.dds")));
    EXPECT_EQ(pool->TexturePool[j].texture->GetLevelDesc(0).Width, 4);
    EXPECT_EQ(pool->TexturePool[j].texture->GetLevelDesc(0).Height, 2);
}

TEST_F(TexturePoolGlTest, RebuildSwitchesAndDamagedCacheReadThePictureAgain) {
    const QString path = folders.WriteProgramFile(QStringLiteral("pics/plain.png"), Png(Plain(8, 0xFF0000FF)));
    const QString cache = folders.dataFolder + QStringLiteral("pics%5Cplain.png@0x0.dds");
    const int16_t i = pool->PoolTexture(QStringLiteral("pics\\plain.png"), 0, 0, 1);
    // A cache file cut short is made again from the picture.
    QFile f(cache);
    // A DDS file opens with 128 bytes of signature and header, so 100 bytes cannot even hold that
    // part.
    ASSERT_TRUE(f.resize(100));
    // Cutting the file renewed its time, and the picture is set older still. Age alone would
    // choose the cache, so a rebuild can only come from the damage.
    SetModified(path, QFileInfo(cache).lastModified().addSecs(-60));
    pool->PoolTexture(QStringLiteral("pics\\plain.png"), 0, 0, 1);
    EXPECT_EQ(Drawn(i, 8).pixel(1, 1), 0xFF0000FFu);
    EXPECT_GT(QFileInfo(cache).size(), 100);

    // RegenTextures rebuilds even a newer cache file.
    folders.WriteProgramFile(QStringLiteral("pics/plain.png"), Png(Plain(8, 0xFFFFFFFF)));
    // The picture is now white and the cache still blue. With the picture made older, blue shows
    // that the cache was used and white that it was rebuilt.
    SetModified(path, QFileInfo(cache).lastModified().addSecs(-60));
    pool->PoolTexture(QStringLiteral("pics\\plain.png"), 0, 0, 1);
    EXPECT_EQ(Drawn(i, 8).pixel(1, 1), 0xFF0000FFu);  // the cache still wins
    pool->RegenTextures = true;
    pool->PoolTexture(QStringLiteral("pics\\plain.png"), 0, 0, 1);
    EXPECT_EQ(Drawn(i, 8).pixel(1, 1), 0xFFFFFFFFu);
}

TEST_F(TexturePoolGlTest, CacheThatCannotBeWrittenIsReportedAndTheTextureStillServes) {
    folders.WriteProgramFile(QStringLiteral("pics/plain.png"), Png(Plain(8, 0xFF00FFFF)));
    // This folder does not exist, so saving the cache fails. The file name is appended directly,
    // which is why the path needs its closing slash; the message shows the folder without it.
    folders.state.temppath = folders.dataFolder + QStringLiteral("nowhere/");
    const int16_t i = pool->PoolTexture(QStringLiteral("pics\\plain.png"), 0, 0, 1);
    ASSERT_TRUE(pool->TexturePool[i].texture);
    EXPECT_EQ(Drawn(i, 8).pixel(1, 1), 0xFF00FFFFu);
    // Said once, naming the folder, the action and the file; the next picture
    // that cannot be kept is not said again.
    ASSERT_EQ(window.plainMessages.size(), 1);
    EXPECT_TRUE(window.plainMessages[0].contains(QStringLiteral("cannot write in its data folder ") + folders.dataFolder +
                                                 QStringLiteral("nowhere.\r\n\r\nSaving a prepared picture failed: ") +
                                                 folders.dataFolder + QStringLiteral("nowhere/pics%5Cplain.png@0x0.dds")))
        << window.plainMessages[0].toStdString();
    // A second picture with a different name fails to save in the same way, which checks that the
    // warning is held back for the whole session of the pool and not just per file.
    folders.WriteProgramFile(QStringLiteral("pics/other.png"), Png(Plain(8, 0xFF0000FF)));
    EXPECT_TRUE(pool->TexturePool[pool->PoolTexture(QStringLiteral("pics\\other.png"), 0, 0, 1)].texture);
    EXPECT_EQ(window.plainMessages.size(), 1);
}

TEST_F(TexturePoolGlTest, RenderTargetsAreDrawnInto) {
    // A name starting with "!" stands for a render target instead of a picture file. It is
    // uncompressed, so the colour cleared into it below comes back exactly.
    const int16_t i = pool->PoolTexture(QStringLiteral("!perc"), 16, 16, 1);
    ASSERT_TRUE(pool->TexturePool[i].texture);
    EXPECT_EQ(pool->TexturePool[i].texture->GetLevelDesc(0).Format, D3DFMT_A8R8G8B8);
    pool->RenderToPooledTexture(QStringLiteral("!perc"), nullptr);
    engine->d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(0xFF336699u), 1, 0);
    // The fixture's target has to be put back before Drawn, which draws into the current target
    // and reads the result from the fixture's. It also ends the use of the texture as a target
    // before it is sampled.
    engine->d3ddevice->SetRenderTarget(target, engine->MyZbuffer);
    EXPECT_EQ(Drawn(i, 16).pixel(8, 8), 0xFF336699u);
}

// --------------------------------------------------------- cache file names

TEST(TextureCacheNameTest, NamesKeepPathsApartAndStayInTheDataFolder) {
    TestFolders folders;
    auto name = [&](const QString& relative, int16_t w = 0, int16_t h = 0) {
        // The program folder is put in front here and is gone from the resulting name, so a cache
        // name does not depend on where the program is installed.
        return PooledTextures::CacheFileName(folders.programFolder + relative, w, h);
    };
    EXPECT_EQ(name(QStringLiteral("pics\\baize.jpg"), 256, 256), QStringLiteral("pics%5Cbaize.jpg@256x256.dds"));
    // Joined without their separators, both paths would read "abc.png"; the encoded separator is
    // what keeps them apart.
    EXPECT_NE(name(QStringLiteral("a\\bc.png")), name(QStringLiteral("ab\\c.png")));
    EXPECT_NE(name(QStringLiteral("pics\\baize.jpg")), name(QStringLiteral("tables\\baize.jpg")));
    EXPECT_NE(name(QStringLiteral("pics\\baize.jpg"), 128, 128), name(QStringLiteral("pics\\baize.jpg"), 256, 256));
    EXPECT_EQ(name(QStringLiteral("pics/baize.jpg")), name(QStringLiteral("pics\\baize.jpg")));
    // An existing file is named as found on disk, whatever case it was asked in.
    folders.WriteProgramFile(QStringLiteral("pics/Cloth.png"), QByteArray("x"));
    // Requests that differ only in case therefore share one cache file, as long as the picture
    // exists.
    EXPECT_EQ(name(QStringLiteral("PICS\\cloth.png")), QStringLiteral("pics%5CCloth.png@0x0.dds"));
    for (const QString& hostile : {QStringLiteral("..\\..\\etc\\passwd"), QStringLiteral("../../x.png"),
                                   QStringLiteral("a%5Cb.png"), QStringLiteral("/abs/x.png")}) {
        const QString n = name(hostile);
        EXPECT_FALSE(n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\'))) << n.toStdString();
        EXPECT_TRUE(n.endsWith(QStringLiteral(".dds")));
        // absolutePath resolves any "..", so equality with the data folder shows that the file
        // would lie directly in it, not above or below.
        EXPECT_EQ(QFileInfo(QDir(folders.dataFolder).filePath(n)).absolutePath() + QLatin1Char('/'),
                  QDir(folders.dataFolder).absolutePath() + QLatin1Char('/'));
    }
    // A "%" in a name is itself encoded, so it cannot pose as a separator.
    EXPECT_NE(name(QStringLiteral("a%5Cb.png")), name(QStringLiteral("a\\b.png")));
}

// ------------------------------------------------- the pool's bookkeeping

class TexturePoolTest : public EngineTest {
protected:
    void SetUp() override {
        Create();
        textures = std::make_unique<PooledTextures>(*engine);
    }
    void TearDown() override { textures.reset(); }

    std::unique_ptr<PooledTextures> textures;
};

TEST_F(TexturePoolTest, MissingPictureKeepsItsIndexAndBindsNothing) {
    EXPECT_EQ(textures->PoolTexture(QStringLiteral("!perc"), 128, 128, 1), 1);
    // The missing picture still takes index 2, so the indexes of pictures pooled after it do not
    // depend on which files are present.
    EXPECT_EQ(textures->PoolTexture(QStringLiteral("pics\\gone.png"), 32, 32, 1), 2);
    EXPECT_FALSE(textures->TexturePool[2].texture);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("(not critical) Missing ") + folders.programFolder +
                                    QStringLiteral("pics\\gone.png")));
    // Pooling a name again keeps its index and makes a new texture.
    const auto first = textures->TexturePool[1].texture;
    EXPECT_EQ(textures->PoolTexture(QStringLiteral("!perc"), 64, 64, 1), 1);
    EXPECT_NE(textures->TexturePool[1].texture, first);
    EXPECT_EQ(textures->TextureIndex(QStringLiteral("!PERC")), 0);  // case counts

    // Drops the calls made while pooling, so only the binds below are counted.
    Log().calls.clear();
    textures->SetTexture(QStringLiteral("!perc"), false);
    textures->SetTexture(QStringLiteral("!perc"), false);  // bound already: nothing
    textures->SetTexture(QStringLiteral("pics\\gone.png"), false);
    textures->SetTexture(QStringLiteral("never pooled"), false);
    textures->SetTexture(QStringLiteral("never pooled"), false);
    textures->SetTexture(QStringLiteral("never pooled"), true);
    // Six requests give four binds. The repeated "!perc" and the second "never pooled" are skipped
    // because that name is already current; passing true forces the last one through. The missing
    // picture and the unknown name each clear the stage.
    EXPECT_EQ(Log().Matching(QStringLiteral("SetTexture 0")),
              (QStringList{QStringLiteral("SetTexture 0 set"), QStringLiteral("SetTexture 0 none"),
                           QStringLiteral("SetTexture 0 none"), QStringLiteral("SetTexture 0 none")}));
    // The name is remembered even though nothing was bound, which is what allows the repeated
    // request above to be skipped.
    EXPECT_EQ(engine->Cache().Texture, QStringLiteral("never pooled"));
}

TEST_F(TexturePoolTest, StockTexturesComeInTheirOrderWithEachViewsTargets) {
    switches.TextureQuality = 0.5f;
    views.types = {3, 6, 8, 5, 7};  // a Help view (6) and a Chat view (8) get nothing
    views.visible.assign(5, true);
    // Pooled and released first to show that a release starts the indexes over: the stock list
    // must begin at 1 with no trace of this entry.
    textures->PoolTexture(QStringLiteral("pics\\extra.png"), 1, 1, 1);
    textures->ReleasePooledTextures();
    EXPECT_EQ(textures->PoolCount, 0);
    textures->PoolStockTextures();
    // The first 22 names are the same for any set of views. After them, type 3 gives view 1 both
    // balls and imposters, type 5 gives view 4 only balls, and type 7 gives view 5 both.
    const QStringList expected{
        "pics\\mytable.jpg", "pics\\chalk.png",  "pics\\net.png",      "pics\\shadow.png",
        "pics\\leather.jpg", "pics\\baize.jpg",  "pics\\blank.png",    "pics\\panel.jpg",
        "pics\\cue.png",     "!perc",            "!percs",             "pics\\words.png",
        "pics\\floor.jpg",   "pics\\glass.png",  "pics\\environ.jpg",  "pics\\bricks.jpg",
        "pics\\mahogany.jpg", "pics\\broken.png", "pics\\burr.jpg",    "pics\\shadsq.png",
        "pics\\tj.png",      "pics\\poolballs.png", "!balls1",         "!imposters1",
        "!balls4",           "!balls5",          "!imposters5"};
    ASSERT_EQ(textures->PoolCount, expected.size());
    // The pool counts from 1 and the list from 0, hence the shift by one.
    for (int i = 1; i <= textures->PoolCount; ++i) EXPECT_EQ(textures->TexturePool[i].name, expected[i - 1]);
    auto size = [&](const char* name) {
        const PooledTexture& e = textures->TexturePool[textures->TextureIndex(QString::fromLatin1(name))];
        return QSize(e.width, e.height);
    };
    // Quality scales this picture's size: 128 at 0.5 and, further down, 512 at 2.0, four times as
    // much for four times the quality.
    EXPECT_EQ(size("pics\\baize.jpg"), QSize(128, 128));
    EXPECT_EQ(size("pics\\cue.png"), QSize(16, 256));
    EXPECT_EQ(size("pics\\burr.jpg"), QSize(64, 16));
    EXPECT_EQ(size("pics\\mytable.jpg"), QSize(800, 400));
    EXPECT_EQ(size("!balls4"), QSize(256, 256));
    EXPECT_EQ(size("!imposters5"), QSize(512, 512));
    // View 2 is still logged although it adds no target of its own.
    EXPECT_TRUE(LogLines().contains(QStringLiteral("Pooling textures for view 2")));

    switches.TextureQuality = 2.0f;
    textures->ReleasePooledTextures();
    textures->PoolStockTextures();
    EXPECT_EQ(size("pics\\baize.jpg"), QSize(512, 512));
    EXPECT_EQ(textures->TextureIndex(QStringLiteral("pics\\baize.jpg")), 6);  // the same index after a reset
}

TEST_F(TexturePoolTest, FailureIsReportedWithItsStepAndGivesZero) {
    // With the device gone, creating the render target must fail inside PoolTexture. The error is
    // reported there and does not reach the caller, who sees only the index 0; the 3 in the text
    // is the step that had been reached.
    engine->KillDevice();
    EXPECT_EQ(textures->PoolTexture(QStringLiteral("!balls1"), 256, 256, 1), 0);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral(" at 3 in PoolTexture creating !balls1 at 256*256")))
        << ErrorFormText().toStdString();
}

}  // namespace
}  // namespace engine_test
