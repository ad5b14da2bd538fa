#pragma once
// The engine on the recording device, with helpers that build small scenes
// skin by skin and read what the table rendering reported.
#include <gtest/gtest.h>

#include <QFile>
#include <initializer_list>
#include <vector>

#include "engine/engine_fixture.h"
#include "scene/cls_scene.h"

namespace render_test {

struct Corner {
    Vec3 position;
    Vec2 uv;
};

// Appends one skin of new vertices (every corner its own scene vertex).
inline void AddSkin(clsscene& scene, int16_t material, bool fan, int16_t object,
                    const std::vector<Corner>& corners) {
    scene.Addskin(material, fan, object);
    for (const Corner& c : corners) {
        const int16_t v = static_cast<int16_t>(scene.addvert(c.position));
        scene.Continueskin(v, c.uv, Vec3{0, 0, 0});
    }
}

// Appends one skin over existing vertices.
inline void AddSkinOver(clsscene& scene, int16_t material, bool fan, int16_t object,
                        const std::vector<std::pair<int16_t, Vec2>>& corners) {
    scene.Addskin(material, fan, object);
    for (const auto& [v, uv] : corners) scene.Continueskin(v, uv, Vec3{0, 0, 0});
}

class RenderTest : public engine_test::EngineTest {
protected:
    void SetUp() override { Create(); }

    // The errors reported since the test began.
    QStringList ReportedErrors() const {
        QStringList errors;
        const QString marker = QStringLiteral("ERROR/WARN:");
        for (const QString& line : LogLines())
            if (line.startsWith(marker)) errors.push_back(line.mid(marker.size()));
        return errors;
    }
};

}  // namespace render_test
