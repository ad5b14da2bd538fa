#pragma once
// The material of a touched surface, as the contact reaction and the
// friction read it from the material library.
#include <cstdint>

#include "scene/material.h"

// Entry index of the material library; an index outside 0..count raises
// "Subscript out of range".
const Material& SurfaceMaterial(int32_t index);
