/*
 * Looks up a material by index in the shared library, raising error 9 for an index outside it.
 */
#include "physics/surface_material.h"

#include "platform/system/program_error.h"
#include "scene/material_library.h"

const Material& SurfaceMaterial(int32_t index) {
    const MaterialLibrary& library = Materials();
    if (index < 0 || index >= static_cast<int32_t>(library.entries.size())) {
        RaiseError(QStringLiteral("Subscript out of range"), 9);
    }
    return library.entries[static_cast<size_t>(index)];
}
