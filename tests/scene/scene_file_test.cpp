#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include "foundation/window_services.h"
#include "platform/system/program_error.h"
#include "scene_fixture.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

namespace {

int16_t IntegerAt(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<int16_t>(b.constData() + at);
}
int32_t LongAt(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<int32_t>(b.constData() + at);
}

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override { SetWindowServices(&window); }
    void TearDown() override { SetWindowServices(nullptr); }
    QString DataPath(const QString& name) const { return folders.dataFolder + name; }

    TestFolders folders;
    RecordingWindow window;
};

TEST_F(SceneFileTest, FullSceneSurvivesSaveLoadSaveByteForByte) {
    clsscene original = BuildFullScene();
    const QString first = DataPath(QStringLiteral("full.scn"));
    original.save(first, 2, TwoCameras());
    const QByteArray bytes = ReadBytes(first);

    clsscene loaded;
    loaded.Load(first);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(window.plainMessages.isEmpty());

    std::vector<CameraRecord> cameras;
    for (int32_t i = 1; i <= loaded.ViewCount(); ++i) cameras.push_back(loaded.GetView(i));
    const QString second = DataPath(QStringLiteral("again.scn"));
    loaded.save(second, 2, cameras);
    EXPECT_EQ(ReadBytes(second), bytes);

    // The values came back in their places, not merely in the same order.
    const SceneRecord r = loaded.GetSceneData();
    EXPECT_EQ(r.VertexCount, 6);
    EXPECT_EQ(r.SkinCount, 2);
    EXPECT_EQ(r.ThumbViewIndex, 2);
    EXPECT_EQ(r.StoredViewCount, 2);
    EXPECT_EQ(loaded.GetView(2).CameraType, 7);
    EXPECT_EQ(r.DefaultGameType, 4);
    EXPECT_EQ(r.checksum, 123456789);
    EXPECT_EQ(r.SpareName, QStringLiteral("spare name"));
    EXPECT_EQ(r.Lights[2].name, QStringLiteral("Lamp é"));
    EXPECT_EQ(r.Objects[2].name, QStringLiteral("Bed copy"));
    EXPECT_EQ(r.Objects[2].Copyof, 1);
    EXPECT_EQ(r.Materials[2].name, QStringLiteral("Felt"));
    EXPECT_EQ(r.Overrides[1].highText, QStringLiteral("Jupiter"));
    EXPECT_EQ(r.Buds[1].Texts[2], QStringLiteral("stem"));
    EXPECT_EQ(r.SpareListC[1].Tail[5], 135);
    EXPECT_EQ(r.Highlight.light, 2);
    EXPECT_EQ(loaded.head().x, 2.0f);
    EXPECT_EQ(loaded.SkinExtents().size(), 3u);
}

// A new scene's file, member by member: arrays that the new scene dimensions
// hold element 0 only, the others are a lone Integer 0.
TEST_F(SceneFileTest, NewSceneFileLayout) {
    clsscene scene;
    const QString path = DataPath(QStringLiteral("new.scn"));
    scene.save(path, 0, {});
    const QByteArray b = ReadBytes(path);
    ASSERT_EQ(b.size(), 1498);

    struct Descriptor {
        const char* member;
        qsizetype offset;
        int elements;  // 0: never dimensioned
    };
    const Descriptor descriptors[] = {
        {"Vertices", 4, 1},      {"Skins", 40, 1},       {"SpareListA", 74, 1},
        {"Paths", 210, 1},       {"SpareListB", 234, 0}, {"SpareListC", 238, 0},
        {"Objects", 242, 1},     {"Textures", 1126, 0},  {"Lights", 1166, 2},
        {"Buds", 1396, 0},       {"Materials", 1400, 0}, {"Overrides", 1404, 0},
        {"StoredViews", 1496, 0},
    };
    for (const Descriptor& d : descriptors) {
        SCOPED_TRACE(d.member);
        if (d.elements == 0) {
            EXPECT_EQ(IntegerAt(b, d.offset), 0);
        } else {
            EXPECT_EQ(IntegerAt(b, d.offset), 1);
            EXPECT_EQ(LongAt(b, d.offset + 2), d.elements);
            EXPECT_EQ(LongAt(b, d.offset + 6), 0);
        }
    }
    // LightCount 1; width and height 1.0; an empty string is two zero bytes.
    EXPECT_EQ(IntegerAt(b, 1164), 1);
    EXPECT_EQ(LongAt(b, 1116), 0x3F800000);
    EXPECT_EQ(LongAt(b, 1120), 0x3F800000);
    EXPECT_EQ(IntegerAt(b, 1406), 0);
}

TEST_F(SceneFileTest, GrowthSlackIsSavedUnlessShrunk) {
    for (const bool shrink : {false, true}) {
        SCOPED_TRACE(shrink ? "shrunk" : "as grown");
        clsscene scene;
        scene.addvert(MakeVec3(1, 2, 3));
        const QString path = DataPath(QStringLiteral("one.scn"));
        scene.save(path, 0, {}, shrink);
        const QByteArray b = ReadBytes(path);
        EXPECT_EQ(LongAt(b, 6), shrink ? 2 : 12);
        EXPECT_EQ(b.size(), 1498 + (shrink ? 1 : 11) * 26);
    }
}

TEST_F(SceneFileTest, SaveStoresTheViewsCamerasAndKeepsThemWithNoViews) {
    clsscene scene;
    const QString path = DataPath(QStringLiteral("views.scn"));
    scene.save(path, 3, TwoCameras());
    EXPECT_EQ(scene.ViewCount(), 2);
    EXPECT_EQ(scene.GetView(1).CameraType, 3);

    scene.save(path, 1, {});
    EXPECT_EQ(scene.ViewCount(), 0);
    EXPECT_EQ(scene.GetSceneData().StoredViews.size(), 3u);
    const QByteArray b = ReadBytes(path);
    EXPECT_EQ(b.size(), 1498 - 2 + 10 + 3 * 80);
}

TEST_F(SceneFileTest, BrokenFileLeavesTheSceneAsItWas) {
    const QString full = DataPath(QStringLiteral("full.scn"));
    BuildFullScene().save(full, 1, TwoCameras());
    const QByteArray whole = ReadBytes(full);

    // Cut inside the first array, in the middle, inside the last camera; and
    // a count that claims more elements than the file holds.
    QByteArray hugeCount = whole;
    qToLittleEndian<int32_t>(100000, hugeCount.data() + 6);
    const QByteArray broken[] = {whole.left(100), whole.left(whole.size() / 2), whole.left(whole.size() - 1),
                                 hugeCount};
    for (const QByteArray& bytes : broken) {
        SCOPED_TRACE(bytes.size());
        const QString path = DataPath(QStringLiteral("broken.scn"));
        WriteBytes(path, bytes);
        clsscene scene;
        scene.addvert(MakeVec3(5, 5, 5));
        scene.Data().Highlight.vertex = 1;
        const QByteArray before = RecordBytes(scene);
        window.plainMessages.clear();

        scene.Load(path);
        EXPECT_EQ(RecordBytes(scene), before);
        ASSERT_EQ(window.plainMessages.size(), 1);
        EXPECT_TRUE(window.plainMessages[0].startsWith(QStringLiteral("Feltmark: ")));
        EXPECT_TRUE(window.plainMessages[0].endsWith(QStringLiteral(" at 0 of scene.load ") + path))
            << window.plainMessages[0].toStdString();
    }
}

TEST_F(SceneFileTest, MissingFileIsReportedAndTheLastStepStillRuns) {
    clsscene scene;
    SceneRecord& r = scene.Data();
    r.Highlight = HighlightState{1, 2, 3, 4, 5, 1};
    r.Lights.resize(5);
    const QString path = DataPath(QStringLiteral("nothere.scn"));

    scene.Load(path);
    EXPECT_EQ(window.plainMessages, QStringList{QStringLiteral("Feltmark: ") + path + QStringLiteral(" is missing")});
    const SceneRecord after = scene.GetSceneData();
    EXPECT_EQ(after.Lights.size(), 2u);
    EXPECT_EQ(after.LightCount, 1);
    EXPECT_EQ(after.Highlight.vertex + after.Highlight.skin + after.Highlight.triangle +
                  after.Highlight.fourth + after.Highlight.path,
              0);
    EXPECT_EQ(after.Highlight.light, 1);
}

TEST_F(SceneFileTest, FileUnderOneHundredBytesIsMovedAside) {
    const QString path = DataPath(QStringLiteral("tiny.scn"));
    WriteBytes(path, QByteArray(99, '\0'));
    clsscene scene;
    scene.Data().Highlight.vertex = 3;
    const QByteArray before = RecordBytes(scene);

    scene.Load(path);
    EXPECT_EQ(RecordBytes(scene), before);  // not even the last step runs
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ReadBytes(path + QStringLiteral(".bad")).size(), 99);
    ASSERT_EQ(window.plainMessages.size(), 1);
    EXPECT_TRUE(window.plainMessages[0].startsWith(QStringLiteral("Feltmark: Your ") + path +
                                                   QStringLiteral(" is too small")));
    EXPECT_TRUE(window.plainMessages[0].contains(QStringLiteral("moved aside")));

    // A file of 100 bytes is read (and here found broken).
    window.plainMessages.clear();
    WriteBytes(path, QByteArray(100, '\0'));
    scene.Load(path);
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_EQ(window.plainMessages.size(), 1);
    EXPECT_TRUE(window.plainMessages[0].contains(QStringLiteral("of scene.load")));
}

TEST_F(SceneFileTest, SetFileRoundTripAndLayout) {
    clsscene scene = BuildFullScene();
    const QString path = DataPath(QStringLiteral("table.set"));
    scene.WriteSetFile(path);
    const QByteArray bytes = ReadBytes(path);

    // Counts as Integers, the records one after another with no descriptors.
    RecordWriter expected;
    const SceneRecord r = scene.GetSceneData();
    expected.Integer(2);
    WriteMaterial(expected, r.Materials[1]);
    WriteMaterial(expected, r.Materials[2]);
    expected.Integer(1);
    WriteSettingEntry(expected, r.Overrides[1]);
    EXPECT_EQ(bytes, expected.Data());

    clsscene other;
    other.ReadSetFile(path);
    EXPECT_EQ(other.GetSceneData().Materials.size(), 3u);
    EXPECT_EQ(other.GetSceneData().Overrides[1].key, QStringLiteral("Gravity"));
    const QString again = DataPath(QStringLiteral("again.set"));
    other.WriteSetFile(again);
    EXPECT_EQ(ReadBytes(again), bytes);

    // A shorter set written over a longer one leaves no stale tail.
    clsscene empty;
    empty.WriteSetFile(path);
    EXPECT_EQ(ReadBytes(path), QByteArray(4, '\0'));

    // Counts 0 and 0: no materials, no overrides; a missing file changes nothing.
    other.ReadSetFile(path);
    EXPECT_EQ(other.GetSceneData().MaterialCount, 0);
    EXPECT_EQ(other.GetSceneData().OverrideCount, 0);
    EXPECT_EQ(other.GetSceneData().Materials.size(), 1u);
    scene.ReadSetFile(DataPath(QStringLiteral("none.set")));
    EXPECT_EQ(scene.GetSceneData().MaterialCount, 2);
}

TEST_F(SceneFileTest, ShortSetFileFailsAndKeepsTheScenesMaterials) {
    clsscene scene = BuildFullScene();
    const QString path = DataPath(QStringLiteral("short.set"));
    scene.WriteSetFile(path);
    WriteBytes(path, ReadBytes(path).chopped(3));
    clsscene other = BuildFullScene();
    other.SaveMaterial(QStringLiteral("Slate"), NamedMaterial(QStringLiteral("Slate")));
    EXPECT_THROW(other.ReadSetFile(path), ProgramError);
    EXPECT_EQ(other.GetSceneData().MaterialCount, 3);
}

TEST_F(SceneFileTest, MeshCacheLayout) {
    clsscene scene;
    std::vector<int32_t> attributes = {0, 4};                   // resized to 0..T
    std::vector<int16_t> indices = {0, 1, 2, 3, 9, 9, 9, 9, 9};  // resized to 0..3T
    std::vector<MeshVertex> vertices(2);                          // resized to 0..V
    vertices[1] = MeshVertex{1, 2, 3, 0, 0, 1, 0.5f, 0.25f};
    const std::vector<bool> inUse = {false, true, false};
    const QString path = DataPath(QStringLiteral("cue.scn"));
    WriteBytes(path, QByteArray(400, 'x'));

    scene.WriteMeshCache(path, 3, 1, 3, attributes, indices, vertices, inUse);
    EXPECT_EQ(attributes.size(), 2u);
    EXPECT_EQ(indices.size(), 4u);
    EXPECT_EQ(vertices.size(), 4u);

    const QByteArray b = ReadBytes(path);
    const qsizetype written = 12 + 2 * 4 + 4 * 2 + 4 * 32 + 3 * 2;
    EXPECT_EQ(LongAt(b, 0), 3);
    EXPECT_EQ(LongAt(b, 4), 1);
    EXPECT_EQ(LongAt(b, 8), 3);
    EXPECT_EQ(LongAt(b, 16), 4);
    EXPECT_EQ(IntegerAt(b, 20 + 6), 3);
    const qsizetype vertex1 = 28 + 32;
    EXPECT_EQ(LongAt(b, vertex1), 0x3F800000);       // x = 1
    EXPECT_EQ(LongAt(b, vertex1 + 28), 0x3E800000);  // v = 0.25
    EXPECT_EQ(IntegerAt(b, 28 + 4 * 32 + 2), -1);
    EXPECT_EQ(IntegerAt(b, 28 + 4 * 32 + 4), 0);
    // Written over the old file from its start; nothing reads the tail.
    EXPECT_EQ(b.size(), 400);
    EXPECT_EQ(b.at(written), 'x');
}

}  // namespace
