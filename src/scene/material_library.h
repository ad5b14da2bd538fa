#pragma once
// The material library: every skin and collision triangle names its surface
// by an index into it. One array (element 0 never used) and its count, read
// from the program folder's materials.dat. The game context owns one and
// installs it; code reaches it through Materials(). Tests install their own.
//
// materials.dat: a Long count n, then elements 0 to n as Material records one
// after another (element 0 included), no array descriptor.
#include <QString>
#include <cstdint>
#include <vector>

#include "scene/material.h"

struct MaterialLibrary {
    std::vector<Material> entries;  // 0..count; element 0 unused
    int32_t count = 0;
};

MaterialLibrary& Materials();
// Installs a library (nullptr restores the program's own). The caller keeps ownership.
void InstallMaterialLibrary(MaterialLibrary* library);

// The program folder's materials.dat.
QString MaterialsFileName();

// Reads materials.dat into the library; a sound index outside 0..20 is
// repaired to 0 and reported. Throws ProgramError when the file is missing or
// short; the library is then left as it was.
void loadmaterials();

// Writes the library to materials.dat, replacing the old file only once the
// new one is complete. Throws ProgramError on failure.
void SaveMaterials();

// The index of the first entry whose name matches name (trimmed; case ignored;
// the entry's own name is not trimmed); 0, reported, when none matches.
int16_t FindMaterial(const QString& name);
