/*
 * Makes DXT3 textures from generated pictures, writes them as DDS bytes and reads them back, all
 * in memory. Sizes and header fields are checked against the format, packed blocks against the
 * squish library, and the reader against copies of a good file that are each damaged in one way.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <squish.h>

#include "platform/gfx/dds_file.h"
#include "platform/system/program_error.h"

namespace {

// The squares line up with the 4 x 4 blocks of DXT3, so an unscaled picture has a single colour in
// each block and loses little when packed. The top left square is the half-transparent blue one.
QImage Checker(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, ((x / 4 + y / 4) % 2) ? 0xFFFF0000u : 0x800000FFu);
    return image;
}

TEST(DdsFileTest, MipChainIsWrittenAndReadBackWhole) {
    const platform::Dxt3Texture t = platform::MakeDxt3MipChain(Checker(40, 24), 16, 8);
    ASSERT_EQ(t.levels.size(), 5u);  // 16x8, 8x4, 4x2, 2x1, 1x1
    // 4 x 2 blocks of 16 bytes. Levels smaller than a block still take a whole one, as the last
    // level shows.
    EXPECT_EQ(t.levels[0].size(), 4 * 2 * 16);
    EXPECT_EQ(t.levels[4].size(), 16);
    const QByteArray file = platform::WriteDds(t);
    EXPECT_EQ(file.left(4), QByteArray("DDS "));
    // The four-character code sits 80 bytes into the header, after the 4-byte magic.
    EXPECT_EQ(file.mid(84, 4), QByteArray("DXT3"));
    // 128 bytes of magic and header, then the five levels with 8, 2, 1, 1 and 1 blocks.
    EXPECT_EQ(file.size(), 128 + 128 + 32 + 16 + 16 + 16);
    const platform::Dxt3Texture back = platform::ReadDds(file);
    EXPECT_EQ(back.width, 16);
    EXPECT_EQ(back.height, 8);
    EXPECT_EQ(back.levels, t.levels);
}

TEST(DdsFileTest, BlocksKeepColourAndAlphaWithinTheirPrecision) {
    const QImage picture = Checker(8, 8);  // one colour per 4 x 4 block
    const QImage back = platform::DecompressDxt3(platform::CompressDxt3(picture), 8, 8);
    EXPECT_EQ(back.pixel(1, 1), 0x880000FFu);  // alpha 0x80 kept in 4 bits: 0x88
    EXPECT_EQ(back.pixel(5, 1), 0xFFFF0000u);
}

// Large levels are packed in bands on several cores: the bytes must be
// those of one pass, also where the last band holds a partial block row.
TEST(DdsFileTest, APictureIsPackedAsInOnePassWhateverItsSize) {
    // 198 rows end in half a block row, and 3 rows don't fill even one.
    for (const QSize size : {QSize(800, 400), QSize(301, 198), QSize(7, 130), QSize(130, 3)}) {
        QImage picture(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, qRgba((x * 7 + y) & 0xFF, (x * y) & 0xFF, (y * 5) & 0xFF, (x + y * 3) & 0xFF));
        // squish reads bytes in the order red, green, blue, alpha, which this format guarantees on
        // any machine.
        const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
        QByteArray whole(platform::Dxt3LevelBytes(size.width(), size.height()), '\0');
        squish::CompressImage(rgba.constBits(), size.width(), size.height(), static_cast<int>(rgba.bytesPerLine()),
                              whole.data(), squish::kDxt3);
        EXPECT_EQ(platform::CompressDxt3(picture), whole) << size.width() << "x" << size.height();
    }
}

TEST(DdsFileTest, AnythingButAWholeDxt3TextureIsRefused) {
    const QByteArray good = platform::WriteDds(platform::MakeDxt3MipChain(Checker(8, 8), 0, 0));
    QByteArray otherFormat = good;
    otherFormat.replace(84, 4, "DXT5");
    QByteArray huge = good;
    // Sets the third byte of the little-endian width, which adds more than eight million to it.
    huge[4 + 12 + 2] = 0x7F;  // width far beyond any texture
    QByteArray tooManyLevels = good;
    tooManyLevels[4 + 24] = 9;
    for (const QByteArray& bad : {QByteArray(), QByteArray("DDS "), good.left(good.size() - 1),
                                  otherFormat, huge, tooManyLevels, QByteArray("XDS ") + good.mid(4)}) {
        EXPECT_THROW(platform::ReadDds(bad), ProgramError);
    }
    // Shows that the refusals above come from the damage and not from the file they started with.
    EXPECT_NO_THROW(platform::ReadDds(good));
}

}  // namespace
