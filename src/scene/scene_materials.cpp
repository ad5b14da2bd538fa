// The scene's own materials and their merge into the material library.
#include <QFileInfo>

#include "foundation/foundation_state.h"
#include "platform/system/file_paths.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

// Names match trimmed and without regard to case.
QString NameKey(const QString& name) { return name.trimmed().toLower(); }

bool ProgramFileExists(const QString& relative) {
    return QFileInfo(platform::FindFile(Shared().ProgramFolder + relative)).isFile();
}

constexpr int16_t kHighestDrag = 100;

}  // namespace

// Replaces the scene's material of that name or appends mat as a new one. The name searched for is
// the argument, while the name stored is the one inside mat.
void clsscene::SaveMaterial(const QString& name, const Material& mat) {
    const QString wanted = NameKey(name);
    long i = 1;
    while (i <= record_.MaterialCount && NameKey(At(record_.Materials, i).name) != wanted) ++i;
    if (i > record_.MaterialCount) {
        // ToInteger raises Overflow before the count is assigned, so a full list keeps its count.
        record_.MaterialCount = ToInteger(record_.MaterialCount + 1L);
        Redim(record_.Materials, record_.MaterialCount);
        i = record_.MaterialCount;
    }
    At(record_.Materials, i) = mat;
}

void clsscene::MergeMaterials(std::vector<Material>& library, int32_t& count) const {
    long n = UpperBound(library);
    Redim(library, n + 10);
    for (long j = 1; j <= record_.MaterialCount; ++j) {
        const Material& mine = At(record_.Materials, j);
        const QString wanted = NameKey(mine.name);
        long k = 1;
        while (k <= n && NameKey(At(library, k).name) != wanted) ++k;
        // Because n grows with each addition, a later scene material of the same name replaces one
        // added earlier in this loop.
        if (k > n) {
            ++n;
            // Slack comes in steps of ten: from n = 5 the array reaches 15, and the eleventh new
            // name (n = 16) extends it to 26. The Redim after the loop trims what is left.
            if (UpperBound(library) < n) Redim(library, n + 10);
            k = n;
        }
        At(library, k) = mine;
    }
    Redim(library, n);
    ResolveTextureFiles(library);
    count = ToLong(n);
}

void clsscene::ResolveTextureFiles(std::vector<Material>& library) {
    for (long i = 1; i <= UpperBound(library); ++i) {
        Material& m = At(library, i);
        if (!ProgramFileExists(m.texture)) {
            // A name that is no file as it stands is tried as a jpg, then as a png; if neither
            // exists it stays unchanged.
            const QString jpg = QStringLiteral("pics\\") + m.texture + QStringLiteral(".jpg");
            const QString png = QStringLiteral("pics\\") + m.texture + QStringLiteral(".png");
            if (ProgramFileExists(jpg))
                m.texture = jpg;
            else if (ProgramFileExists(png))
                m.texture = png;
        }
        // An excessive drag is reset, not clamped: 100 stays 100, but 101 becomes 0.
        if (m.drag > kHighestDrag) m.drag = 0;
    }
}
