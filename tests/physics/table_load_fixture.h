#pragma once
// A game context for loading tables: a recording window, referee and table
// drawing, a material library file in the program folder, and scenes built
// in the tests.
#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/log.h"
#include "foundation/records.h"
#include "foundation/window_services.h"
#include "physics/table_in_play.h"
#include "physics/table_load_links.h"
#include "physics_fixture.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"
#include "support/recording_window.h"

// Writes every call into one shared log, in order.
class RecordingReferee : public TableLoadReferee {
public:
    // Keeps a reference, not a copy, so the list must outlive this object.
    explicit RecordingReferee(QStringList& log) : log_(log) {}
    int32_t GameType() const override { return gameType; }
    // Stores the type as well as logging it, so a later GameType() returns the new value.
    void SetGameType(int32_t t) override {
        log_ << QStringLiteral("SetGameType %1").arg(t);
        gameType = t;
    }
    // Types 1, 2, 3 and 7 count as snooker; SmallTable() uses 4, which gives false.
    bool IsSnookerGame(int32_t t) const override { return t == 1 || t == 2 || t == 3 || t == 7; }
    void Setupballs(int32_t t) override { log_ << QStringLiteral("Setupballs %1").arg(t); }
    void SetMenusFromGameType(int32_t t, int16_t level) override {
        log_ << QStringLiteral("SetMenusFromGameType %1 %2").arg(t).arg(level);
    }
    // Tests can set this directly to choose a starting type without adding a log line.
    int32_t gameType = 0;

private:
    QStringList& log_;
};

class RecordingDrawing : public TableDrawing {
public:
    explicit RecordingDrawing(QStringList& log) : log_(log) {}
    // The width is formatted with Qt's default of six significant digits, so 0.05f is logged as
    // 0.05 despite the widening to double.
    void MakeTableMarks(int32_t t, float width) override {
        log_ << QStringLiteral("MakeTableMarks %1 %2").arg(t).arg(double(width));
    }
    void ClearTableMarks() override { log_ << QStringLiteral("ClearTableMarks"); }
    void DropTableMesh() override { log_ << QStringLiteral("DropTableMesh"); }
    // The scene appears in the log as its vertex count, so two scenes with equal counts give the
    // same line.
    void BuildTableMesh(clsscene& s) override {
        log_ << QStringLiteral("BuildTableMesh %1").arg(s.verts());
    }
    void KeepTableMesh() override { log_ << QStringLiteral("KeepTableMesh"); }
    void RestoreTableMesh() override { log_ << QStringLiteral("RestoreTableMesh"); }
    void ApplyAllLights(const clsscene& s) override {
        log_ << QStringLiteral("ApplyAllLights %1").arg(s.verts());
    }
    void makeStripesAndSpots(int16_t size) override {
        log_ << QStringLiteral("makeStripesAndSpots %1").arg(size);
    }
    // The answer is fixed at 2 whatever the camera type, so expected lines that depend on the view
    // are predictable.
    int16_t FindView(int16_t cameraType) override {
        log_ << QStringLiteral("FindView %1").arg(cameraType);
        return 2;
    }
    void Imposterballs(int16_t view, const clsscene& s) override {
        log_ << QStringLiteral("Imposterballs %1 %2").arg(view).arg(s.verts());
    }

private:
    QStringList& log_;
};

inline Material LibraryMaterial(const QString& name) {
    Material m;
    m.name = name;
    m.bounce = 0.5f;
    return m;
}

class TableLoadFixture : public PhysicsFixture {
protected:
    // Members are already constructed when this body runs, so the hooks receive pointers to live
    // objects.
    TableLoadFixture() {
        SetWindowServices(&window);
        InstallLoadReferee(&referee);
        InstallLoadDrawing(&drawing);
        ResetLogForTests();
        WriteMaterials({QStringLiteral("Cloth"), QStringLiteral("Leather")});
    }
    // Clears the hooks before the members they point to are destroyed; otherwise the globals would
    // dangle into the next test.
    ~TableLoadFixture() {
        SetWindowServices(nullptr);
        InstallLoadReferee(nullptr);
        InstallLoadDrawing(nullptr);
        ResetLogForTests();
    }

    // materials.dat with an empty element 0 and the named materials 1..n.
    void WriteMaterials(const QStringList& names) {
        RecordWriter w;
        // The count leaves out the empty element 0: two names write a count of 2 followed by three
        // records.
        w.Long(static_cast<int32_t>(names.size()));
        WriteMaterial(w, Material{});
        for (const QString& name : names) WriteMaterial(w, LibraryMaterial(name));
        folders.WriteProgramFile(QStringLiteral("materials.dat"), w.Data());
    }

    // The program's own form of the tables folder.
    QString TablesPath() const { return folders.programFolder + QStringLiteral("tables\\"); }
    // The same folder as TablesPath(), but ending in a forward slash, which Qt accepts on every
    // platform.
    QString TablesFolder() const { return folders.programFolder + QStringLiteral("tables/"); }

    RecordingWindow window;
    // Declared before referee and drawing, which bind to it, so it is built first and destroyed
    // after them.
    QStringList calls;
    RecordingReferee referee{calls};
    RecordingDrawing drawing{calls};
};

// Adds a collidable (or not) object with one skin over the given points.
inline int16_t AddSkinOver(clsscene& scene, const std::vector<Vec3>& points, int16_t material,
                           bool collide = true, bool isfan = false) {
    const int16_t object = scene.AddObject(QStringLiteral("part"), 0, 0, 0, 0);
    scene.SetObjectInfo(object, QStringLiteral("part"), false, true, collide);
    // Each call makes a new object for its skin; the skin's index is returned, not the object's.
    const int16_t skin = scene.Addskin(material, isfan, object);
    for (const Vec3& p : points)
        scene.Continueskin(static_cast<int16_t>(scene.addvert(p)), {0, 0}, {0, 0, 1});
    return skin;
}

// A small playable table: head (0, 1.7, 0) and foot (0, -1.7, 0), a bed of
// two triangles, a corner and a middle pocket, a guide path of three points,
// game type 4.
inline std::shared_ptr<clsscene> SmallTable() {
    auto scene = std::make_shared<clsscene>();
    scene->headvert(static_cast<int16_t>(scene->addvert({0, 1.7f, 0})));
    scene->footvert(static_cast<int16_t>(scene->addvert({0, -1.7f, 0})));
    // The points run in strip order, zigzagging across the bed: 0-1-2 is the first triangle and
    // 1-2-3 the second.
    AddSkinOver(*scene, {{-0.9f, -1.8f, 0}, {0.9f, -1.8f, 0}, {-0.9f, 1.8f, 0}, {0.9f, 1.8f, 0}},
                1);
    // The pocket vertex lies 0.05 below the bed at z = 0, while its aim point is 0.02 above it and
    // shifted towards the middle of the table.
    const int16_t corner = static_cast<int16_t>(scene->addvert({-0.9f, -1.8f, -0.05f}));
    const int16_t cornerAim = static_cast<int16_t>(scene->addvert({-0.85f, -1.75f, 0.02f}));
    scene->SetPocketAimPoint(corner, cornerAim);
    const int16_t middle = static_cast<int16_t>(scene->addvert({0, -0.95f, -0.05f}));
    const int16_t middleAim = static_cast<int16_t>(scene->addvert({0, -0.9f, 0.02f}));
    scene->SetPocketAimPoint(middle, middleAim);
    scene->AddPath();
    for (Vec3 p : {Vec3{-0.8f, -1.7f, 0}, Vec3{-0.8f, 1.7f, 0}, Vec3{0.8f, 1.7f, 0}})
        scene->extendpath(static_cast<int16_t>(scene->addvert(p)));
    scene->DefaultGameType(4);
    // Runs after all skins and vertices have been added, so the update covers the complete
    // geometry.
    scene->UpdateSkins(true);
    return scene;
}
