#pragma once
// One surface of the material library: how it looks (colour, alpha, specular
// and ambient strength, texture, lighting, 2D visibility) and how a ball meets
// it (bounce, friction, drag, the contact sound).
//
// In a file: name (String), bounce, friction (Singles), sound, drag
// (Integers), texture (String), SpareInteger (Integer), invisible2d, lit
// (Booleans), alpha, red, green, blue, specular, ambient (Singles):
// 46 bytes plus the lengths of the two texts.
#include <QString>
#include <cstdint>

class RecordReader;
class RecordWriter;

struct Material {
    QString name;          // lookups ignore case
    float bounce = 0;      // restitution of a ball against the surface
    float friction = 0;    // friction of a ball against the surface
    int16_t sound = 0;     // table sound played on contact, 0..20; 0 plays none
    int16_t drag = 0;      // 0..100
    QString texture;       // relative to the program folder; empty for none
    int16_t SpareInteger = 0;
    bool invisible2d = false;  // not drawn in the overhead views
    bool lit = false;          // drawn with lighting
    float alpha = 0;
    float red = 0, green = 0, blue = 0;  // diffuse colour, 0..1
    float specular = 0;
    float ambient = 0;  // the ambient colour is the diffuse colour times this
};

void WriteMaterial(RecordWriter& w, const Material& m);
// Throws ProgramError on short data.
Material ReadMaterial(RecordReader& r);

// The smallest a material can be in a file (both texts empty).
constexpr int kMaterialMinBytes = 46;
