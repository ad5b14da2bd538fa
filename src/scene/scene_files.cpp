// The scene file, the set file and the mesh cache file.
#include <QFile>
#include <QFileInfo>

#include "foundation/log.h"
#include "foundation/records.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"
#include "scene/scene_record_io.h"
#include "scene/whole_file.h"

namespace {

// A scene file shorter than this cannot hold a scene: it is a broken copy.
constexpr qint64 kSmallestSceneFile = 100;

// A standard box (OK only): it is seen also while the program starts, before
// the game's own boxes can be drawn.
void OkBox(const QString& prompt) { Window().PlainMessage(prompt, QStringLiteral("Feltmark")); }

// Keeps a broken file aside as name.bad (replacing an older one) so that the
// next run can fetch a new copy. True when it was moved.
bool MoveAside(const QString& path) {
    const QString bad = path + QStringLiteral(".bad");
    QFile::remove(bad);
    return QFile::rename(path, bad);
}

}  // namespace

void clsscene::save(const QString& filename, int16_t thumbviewindex,
                    const std::vector<CameraRecord>& viewCameras, bool Shrink) {
    if (Shrink) ShrinkArrays();
    record_.ThumbViewIndex = thumbviewindex;
    record_.StoredViewCount = ToInteger(static_cast<long>(viewCameras.size()));
    for (long i = 1; i <= record_.StoredViewCount; ++i) {
        Redim(record_.StoredViews, i);
        At(record_.StoredViews, i) = viewCameras[static_cast<size_t>(i - 1)];
    }
    RecordWriter out;
    WriteSceneRecord(out, record_);
    ReplaceWholeFile(filename, out.Data());
}

bool clsscene::Load(const QString& filename) {
    try {
        const QString path = platform::FindFile(filename);
        const QFileInfo info(path);
        if (!info.exists()) {
            OkBox(filename + xlate(QStringLiteral(" is missing")));
        } else if (info.size() < kSmallestSceneFile) {
            const bool moved = MoveAside(path);
            OkBox(xlate(QStringLiteral("Your ")) + filename +
                  (moved ? xlate(QStringLiteral(
                               " is too small - and is probably corrupted - it has been moved aside "
                               "as ")) +
                               filename + QStringLiteral(".bad") +
                               xlate(QStringLiteral(
                                   "..next time you run the program it should fetch a new copy."))
                         : xlate(QStringLiteral(
                               " is too small - and is probably corrupted - it could not be moved "
                               "aside (you may need to be running as administrator)..next time you "
                               "run the program it should fetch a new copy."))));
            return false;
        } else {
            // Everything is read and rebuilt on a scene of its own, which takes
            // this one's place only when all of it succeeded.
            RecordReader in(ReadWholeFile(path));
            clsscene fresh;
            fresh.record_ = ReadSceneRecord(in);
            fresh.UpdateSkins(true);
            fresh.FinishLoad();
            record_ = std::move(fresh.record_);
            skinExtents_ = std::move(fresh.skinExtents_);
            return true;
        }
        FinishLoad();
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        OkBox(e.Description() + QStringLiteral(" at 0 of scene.load ") +
              filename);
    }
    return false;
}

void clsscene::FinishLoad() {
    Redim(record_.Lights, record_.LightCount);
    HighlightState& h = record_.Highlight;
    h.vertex = 0;
    h.skin = 0;
    h.triangle = 0;
    h.fourth = 0;
    h.path = 0;
}

void clsscene::ReadSetFile(const QString& filename) {
    if (!platform::PathExists(filename)) return;
    RecordReader in(ReadWholeFile(filename));
    // Read whole before anything changes, so that a short file leaves the
    // scene's materials and overrides as they were.
    const int16_t materialCount = in.Integer();
    std::vector<Material> materials;
    RedimFresh(materials, materialCount);
    for (long i = 1; i <= materialCount; ++i) At(materials, i) = ReadMaterial(in);
    const int16_t overrideCount = in.Integer();
    std::vector<SettingEntry> overrides;
    RedimFresh(overrides, overrideCount);
    for (long i = 1; i <= overrideCount; ++i) At(overrides, i) = ReadSettingEntry(in);

    record_.MaterialCount = materialCount;
    record_.Materials = std::move(materials);
    record_.OverrideCount = overrideCount;
    record_.Overrides = std::move(overrides);
}

void clsscene::WriteSetFile(const QString& filename) {
    RecordWriter out;
    out.Integer(record_.MaterialCount);
    for (long i = 1; i <= record_.MaterialCount; ++i) WriteMaterial(out, At(record_.Materials, i));
    out.Integer(record_.OverrideCount);
    for (long i = 1; i <= record_.OverrideCount; ++i)
        WriteSettingEntry(out, At(record_.Overrides, i));
    ReplaceWholeFile(filename, out.Data());
}

void clsscene::WriteMeshCache(const QString& filename, int32_t V, int32_t T, int32_t counted,
                              std::vector<int32_t>& attributes, std::vector<int16_t>& indices,
                              std::vector<MeshVertex>& vertices,
                              const std::vector<bool>& MaterialInUse) {
    Redim(attributes, T);
    Redim(indices, ToLong(3LL * T));
    Redim(vertices, V);

    RecordWriter out;
    out.Long(V);
    out.Long(T);
    out.Long(counted);
    for (int32_t a : attributes) out.Long(a);
    for (int16_t i : indices) out.Integer(i);
    for (const MeshVertex& v : vertices) {
        out.Single(v.x);
        out.Single(v.y);
        out.Single(v.z);
        out.Single(v.nx);
        out.Single(v.ny);
        out.Single(v.nz);
        out.Single(v.u);
        out.Single(v.v);
    }
    for (bool used : MaterialInUse) out.Boolean(used);

    // Nothing reads the cache back: a data folder that cannot be written
    // (read-only, full) costs the cache, never the mesh being built.
    const QString path = platform::FindFile(filename);
    if (const auto reason = platform::WriteWholeFile(path, out.Data()))
        ReportWriteFailure(QStringLiteral("Saving the mesh cache"), path, *reason);
}
