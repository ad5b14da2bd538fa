/*
 * Copies settings between a scene's overrides and the tuning table, in either direction. Both
 * sides are walked from index 1, leaving element 0 unused.
 */
#include "scene/scene_overrides.h"

#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

QString KeyOf(const SettingEntry& entry) { return entry.key.trimmed().toLower(); }

}  // namespace

void ApplyOverrides(const clsscene& scene, SettingsTable& Settings) {
    const SceneRecord& s = scene.Data();
    for (long o = 1; o <= s.OverrideCount; ++o) {
        const SettingEntry& entry = At(s.Overrides, o);
        for (size_t i = 1; i < Settings.size(); ++i) {
            if (KeyOf(Settings[i]) == KeyOf(entry)) {
                // The whole entry is replaced, limits and texts included. If two overrides share a
                // key, the later one wins.
                Settings[i] = entry;
                break;
            }
        }
    }
}

void SetOverrides(clsscene& scene, const SettingsTable& Settings) {
    SceneRecord& s = scene.Data();
    // Starts with element 0 alone, so that the first push_back lands at index 1 and matches the
    // count.
    s.Overrides.assign(1, SettingEntry{});
    s.OverrideCount = 0;
    for (size_t i = 1; i < Settings.size(); ++i) {
        if (!Settings[i].title.startsWith(QLatin1Char('.'))) continue;
        s.Overrides.push_back(Settings[i]);
        s.OverrideCount = ToInteger(s.OverrideCount + 1L);
    }
}
