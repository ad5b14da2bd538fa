#pragma once
// The material library the program ships: the table generator, the start
// table, the editor's tools and the glass smash name these entries, by index
// (1 the bed and generated meshes, 3 the pocket fan and lip, 6 the revolution
// tool) or by name.
#include <QString>

#include "scene/material.h"
#include "scene/material_library.h"

namespace datagen {

inline Material ShippedMaterial(const char* name, float bounce, float friction, int16_t sound,
                                int16_t drag, const char* texture, float red, float green,
                                float blue, float power, float alpha = 1) {
    Material m;
    m.name = QString::fromLatin1(name);
    m.bounce = bounce;
    m.friction = friction;
    m.sound = sound;
    m.drag = drag;
    m.texture = QString::fromLatin1(texture);
    m.lit = true;
    m.alpha = alpha;
    m.red = red;
    m.green = green;
    m.blue = blue;
    m.specular = power;
    m.ambient = 0.4f;
    return m;
}

// Sound indices of the table sounds.
constexpr int16_t kNoSound = 0, kClick = 1, kBounce = 2, kPot = 5, kSmash = 7, kNudge = 8;

// A material's specular value is the sharpness of its highlight (the
// device's specular power; 0 none): the highlight's colour is a fixed near
// white, so a small power washes every lit face white.
inline MaterialLibrary ShippedMaterials() {
    MaterialLibrary library;
    library.entries = {
        Material{},
        // The bed: the balls roll on it, so it takes no speed on contact.
        ShippedMaterial("Cloth", 0.5f, 0.2f, kNoSound, 0, "pics\\baize.jpg", 0.55f, 0.85f, 0.6f, 0),
        ShippedMaterial("mahogany", 0.55f, 0.15f, kClick, 2, "pics\\mahogany.jpg", 1, 1, 1, 40),
        // The pocket's fan and lip: a ball that drops in stays there.
        ShippedMaterial("Pocket", 0.2f, 0.5f, kPot, 40, "pics\\net.png", 0.35f, 0.3f, 0.25f, 0),
        ShippedMaterial("leather", 0.3f, 0.4f, kNudge, 10, "pics\\leather.jpg", 1, 1, 1, 20),
        ShippedMaterial("Cushion", 0.78f, 0.25f, kBounce, 0, "pics\\baize.jpg", 0.5f, 0.8f, 0.55f, 0),
        ShippedMaterial("Turned wood", 0.5f, 0.15f, kClick, 2, "pics\\burr.jpg", 1, 1, 1, 40),
        ShippedMaterial("glass", 0.6f, 0.05f, kSmash, 0, "pics\\glass.png", 0.8f, 0.9f, 1, 80, 0.35f),
        ShippedMaterial("broken", 0.3f, 0.1f, kNoSound, 0, "pics\\broken.png", 1, 1, 1, 40, 0.8f),
        ShippedMaterial("floor", 0.4f, 0.3f, kNudge, 5, "pics\\floor.jpg", 1, 1, 1, 10),
        ShippedMaterial("bricks", 0.5f, 0.4f, kClick, 5, "pics\\bricks.jpg", 1, 1, 1, 0),
        // The editor's plants and light markers.
        ShippedMaterial("Leaf", 0.3f, 0.4f, kNoSound, 20, "", 0.2f, 0.55f, 0.15f, 10),
        ShippedMaterial("Stalk", 0.3f, 0.4f, kNoSound, 20, "", 0.35f, 0.45f, 0.15f, 0),
        ShippedMaterial("Lamp", 0.5f, 0.1f, kClick, 0, "", 1, 0.9f, 0.35f, 60),
    };
    library.count = static_cast<int32_t>(library.entries.size()) - 1;
    return library;
}

// Indices of the entries above.
constexpr int16_t kCloth = 1, kMahogany = 2, kPocket = 3, kLeather = 4, kCushion = 5,
                  kTurnedWood = 6, kGlass = 7, kBroken = 8, kFloor = 9, kBricks = 10,
                  kLeaf = 11, kStalk = 12, kLamp = 13;

}  // namespace datagen
