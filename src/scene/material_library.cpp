/*
 * Holds the current material library and moves it between memory and materials.dat. Loading,
 * saving and searching all go through one pointer, so a library must be installed before
 * loadmaterials if it is to receive the entries. Searches and repairs start at index 1, though
 * element 0 is stored too.
 */
#include "scene/material_library.h"

#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/records.h"
#include "scene/scene_arrays.h"
#include "scene/whole_file.h"

namespace {
MaterialLibrary g_builtin;
MaterialLibrary* g_library = &g_builtin;

constexpr int16_t kHighestSound = 20;
}  // namespace

MaterialLibrary& Materials() { return *g_library; }
void InstallMaterialLibrary(MaterialLibrary* library) { g_library = library ? library : &g_builtin; }

QString MaterialsFileName() { return Shared().ProgramFolder + QStringLiteral("materials.dat"); }

void loadmaterials() {
    WriteLog(QStringLiteral("loadmaterials"));
    RecordReader in(ReadWholeFile(MaterialsFileName()));
    const int32_t n = in.Long();
    // The file holds n + 1 elements, so n = 4 needs room for five. Widening to 64 bits keeps the
    // sum from overflowing at the largest n, and the test precedes the reserve.
    if (n < 0 || static_cast<qint64>(n) + 1 > in.Remaining() / kMaterialMinBytes)
        RaiseError(QStringLiteral("Input past end of file"), 62);
    std::vector<Material> entries;
    entries.reserve(static_cast<size_t>(n) + 1);
    for (int32_t i = 0; i <= n; ++i) entries.push_back(ReadMaterial(in));

    MaterialLibrary& library = Materials();
    library.entries = std::move(entries);
    library.count = n;
    for (int32_t i = 1; i <= n; ++i) {
        Material& m = library.entries[static_cast<size_t>(i)];
        if (m.sound < 0 || m.sound > kHighestSound) {
            m.sound = 0;
            ReportError(QStringLiteral("Patched sound index"), false);
        }
    }
}

void SaveMaterials() {
    MaterialLibrary& library = Materials();
    RecordWriter out;
    out.Long(library.count);
    // Makes the array exactly count + 1 long, since loadmaterials expects that many records after
    // the count.
    Redim(library.entries, library.count);
    for (const Material& m : library.entries) WriteMaterial(out, m);
    ReplaceWholeFile(MaterialsFileName(), out.Data());
}

int16_t FindMaterial(const QString& name) {
    const MaterialLibrary& library = Materials();
    const QString wanted = name.trimmed().toUpper();
    // A match past index 32767 raises Overflow in ToInteger.
    for (int32_t i = 1; i <= library.count; ++i)
        if (At(library.entries, i).name.toUpper() == wanted) return ToInteger(i);
    ReportError(QStringLiteral("Couldnt locate material ") + name, false);
    return 0;
}
