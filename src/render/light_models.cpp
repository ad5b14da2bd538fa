/*
 * Holds the light models in use behind a pointer that is never null.
 */
#include "render/light_models.h"

namespace {
LightModels g_noModels;
LightModels* g_models = &g_noModels;
}  // namespace

LightModels& LightModelSet() { return *g_models; }

void InstallLightModels(LightModels* models) { g_models = models ? models : &g_noModels; }
