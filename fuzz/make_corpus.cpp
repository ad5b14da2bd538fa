// Writes the seed corpora: a valid file of each kind, written by the
// program's own writers into the fuzz world's folders and copied to
// <folder>/<reader>/. Usage: fuzz_corpus <folder>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "foundation/hive.h"
#include "physics/ball_snapshots.h"
#include "physics/collision/zone_file.h"
#include "platform/gfx/dds_file.h"
#include "scene/material_library.h"
#include "shell/game_snapshot_file.h"
#include "scene/scene_fixture.h"
#include "support/fuzz_table.h"
#include "support/fuzz_views.h"
#include "support/fuzz_world.h"
#include "support/test_waves.h"

namespace {

QString g_out;

void Seed(const QString& reader, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(g_out + reader);
    QFile f(g_out + reader + QStringLiteral("/") + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

QByteArray Contents(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return f.readAll();
}

QImage Picture(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba(x * 16, y * 16, (x + y) * 8, 255 - x * 8));
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_corpus <folder>\n");
        return 2;
    }
    FuzzWorld& w = FuzzingWorld();
    g_out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QStringLiteral("/");
    const QString program = w.folders.programFolder;
    const QString data = w.folders.dataFolder;

    // hive.dat: the first-run settings and a few more.
    OpenHive();
    Hive().SetValue(QStringLiteral("lang"), QStringLiteral("ENG"));
    Hive().SetValue(QStringLiteral("Level"), QStringLiteral("2"));
    Seed(QStringLiteral("hive"), QStringLiteral("seed_hive.dat"), Contents(HiveFileName()));

    // Language files, ANSI and UTF-16LE: four header lines, then entries.
    const QString language = QStringLiteral(
        "Deutsch\r\nde.png\r\n0\r\nArial\r\n' a comment\r\n\r\nYes^Ja^\r\nNew game^Neues Spiel^\r\n"
        "Cancel^Abbrechen^\r\nbroken line\r\n");
    Seed(QStringLiteral("language"), QStringLiteral("seed_ansi.txt"), language.toLatin1());
    Seed(QStringLiteral("language"), QStringLiteral("seed_unicode.txt"),
         Utf16LeFile(language + QStringLiteral("Stra\u00dfe^\u0423\u043b\u0438\u0446\u0430^\r\n")));

    // A scene file and its set file.
    clsscene scene = BuildFullScene();
    const QString sceneFile = program + QStringLiteral("tables/full.scn");
    QDir().mkpath(program + QStringLiteral("tables"));
    scene.save(sceneFile, 1, TwoCameras());
    Seed(QStringLiteral("scene"), QStringLiteral("seed_full.scn"), Contents(sceneFile));
    const QString setFile = program + QStringLiteral("tables/full.set");
    scene.WriteSetFile(setFile);
    Seed(QStringLiteral("set"), QStringLiteral("seed_full.set"), Contents(setFile));

    // materials.dat with three materials.
    MaterialLibrary& library = Materials();
    library.entries.assign(1, Material{});
    for (const char* name : {"cloth", "leather", "wood"})
        library.entries.push_back(NamedMaterial(QString::fromLatin1(name)));
    library.count = static_cast<int32_t>(library.entries.size() - 1);
    SaveMaterials();
    Seed(QStringLiteral("materials"), QStringLiteral("seed_materials.dat"), Contents(MaterialsFileName()));

    // The fuzz table's zone file.
    w.folders.WriteProgramFile(QStringLiteral("tables/") + kFuzzTableFile, QByteArray(64, 'x'));
    const QString zoneFile =
        WriteStoredZones(program + QStringLiteral("tables\\"), kFuzzTableFile, *FuzzTableZones());
    Seed(QStringLiteral("zone"), QStringLiteral("seed_t.data"), Contents(zoneFile));

    // A ball snapshot file of the rack the harness reads into.
    TableState& table = w.ctx.table;
    for (int i = 1; i <= table.NumBalls; ++i) {
        BallRecord& b = table.Balls[static_cast<size_t>(i)];
        b.OnTable = i % 3 != 0;
        b.Position = {0.1f * i, -0.05f * i, 0.03135f};
        b.Velocity = {0.5f, -0.25f * (i % 2), 0};
        b.AtRest = i % 2 == 0;
        b.EventTime = 0.25f * i;
        b.SpinOffset = {0.001f * i, -0.002f};
    }
    w.ctx.referee.Players[1].BallOn = 32;
    SaveBallsToFile(1);
    Seed(QStringLiteral("balls"), QStringLiteral("seed_Balls1.tmp"), Contents(BallFileName(1)));

    // A texture cache file: a small picture and its mip chain.
    Seed(QStringLiteral("dds"), QStringLiteral("seed_16x8.dds"),
         platform::WriteDds(platform::MakeDxt3MipChain(Picture(16, 8), 0, 0)));

    // Wave files: mono 16-bit and stereo 8-bit.
    Seed(QStringLiteral("wave"), QStringLiteral("seed_mono16.wav"), MakeWave(1, 22050, 16, 400));
    Seed(QStringLiteral("wave"), QStringLiteral("seed_stereo8.wav"), MakeWave(2, 11025, 8, 200));

    // A saved game state: three balls, two views.
    {
        GameSnapshot s;
        s.GameType = 2;
        s.LevelDigit = '2';
        for (int i = 1; i <= 3; ++i) s.balls.push_back({{0.1f * i, 0.2f, 0.026f}, true});
        s.players[0].Name = QStringLiteral("Ann");
        s.players[1].Name = QStringLiteral("Computer");
        s.players[0].BallOn = 32;
        s.players[1].BallOn = 33;
        s.NominatedBall = 2;
        s.cameras.resize(2);
        s.cameras[1].CameraType = 3;
        s.venue = QStringLiteral("snooker7.scn");
        Seed(QStringLiteral("snapshot"), QStringLiteral("seed_ar.dat"), WriteGameSnapshot(s));
    }

    // The default view layout, as the view set saves it when there is none;
    // then the same with the score panel hidden, read back and saved again.
    {
        FuzzViews views;
        views.Load();
        const QString layoutFile = data + QStringLiteral("layout1.dat");
        Seed(QStringLiteral("layout"), QStringLiteral("seed_default.dat"), Contents(layoutFile));
        views.set->view(2).visible = false;
        views.set->SaveLayout();
        views.Load();
        Seed(QStringLiteral("layout"), QStringLiteral("seed_hidden_panel.dat"), Contents(layoutFile));
    }
    return 0;
}
