#pragma once
// The OpenGL engine with a texture pool and the fonts: pictures written into
// the program folder and pooled, render targets read back.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <memory>

#include "engine/engine_fonts.h"
#include "engine/gl_engine_fixture.h"
#include "engine/texture_pool.h"

namespace engine_test {

class PooledGlTest : public GlEngineTest {
protected:
    void SetUp() override {
        GlEngineTest::SetUp();
        pool = std::make_unique<PooledTextures>(*engine);
        fonts = std::make_unique<EngineFontSet>(*engine);
        fonts->CreateFonts();
    }
    void TearDown() override {
        fonts.reset();
        pool.reset();
        GlEngineTest::TearDown();
    }

    // A one-colour picture at pics/<file>, pooled as "pics\<file>".
    int16_t PoolPicture(const QString& file, int size, QRgb colour) {
        QImage picture(size, size, QImage::Format_ARGB32);
        picture.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        folders.WriteProgramFile(QStringLiteral("pics/") + file, bytes);
        return pool->PoolTexture(QStringLiteral("pics\\") + file, static_cast<int16_t>(size),
                                 static_cast<int16_t>(size), 1);
    }
    // Level 0 of a pooled texture, top row first.
    QImage PooledImage(const QString& name) {
        const auto& texture = pool->TexturePool[static_cast<size_t>(pool->TextureIndex(name))].texture;
        return engine->d3ddevice->GetSurfaceImage(texture->GetSurfaceLevel(0));
    }

    // The errors reported since the test began, as the log holds them.
    QStringList ReportedErrors() const {
        QFile f(CurrentLogFileName());
        QStringList errors;
        if (!f.open(QIODevice::ReadOnly)) return errors;
        const QString marker = QStringLiteral("ERROR/WARN:");
        for (const QString& line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"))) {
            const auto at = line.indexOf(marker);
            if (at >= 0) errors.push_back(line.mid(at + marker.size()));
        }
        return errors;
    }

    std::unique_ptr<PooledTextures> pool;
    std::unique_ptr<EngineFontSet> fonts;
};

}  // namespace engine_test
