#pragma once
// The whole persistent state of a scene, and the records of its elements.
//
// Every collection is a count and a 0-based array: element 0 exists and is
// never used, elements 1..count are in use, and the array may be longer than
// the count (growth slack, saved with the file unless the scene is shrunk).
// An empty vector is an array that was never dimensioned; it is saved as a
// lone Integer 0, whereas a dimensioned array always holds element 0.
//
// Members marked spare or reserved are never read or changed by the program;
// they are kept exactly as loaded so that a load and a save give the same bytes.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "scene/camera_record.h"
#include "foundation/settings_table.h"
#include "platform/gfx/d3dx_types.h"
#include "scene/material.h"

template <size_t N>
using ReservedBytes = std::array<uint8_t, N>;

struct SceneVertex {
    Vec3 Position;           // metres, world z up
    int16_t AimVertex = 0;   // nonzero: this vertex is a pocket aiming at that vertex
    int16_t Flags = 0;       // given to addvert; bit 0 marks a vertex always labelled
    ReservedBytes<8> Reserved{};
    bool Selected = false;
};

// A triangle strip or fan over the shared vertices. A skin of n vertices has
// n - 2 triangles.
struct Skin {
    int16_t VertexCount = 0;
    bool Selected = false;
    int16_t MaterialIndex = 0;        // index into the material library
    std::vector<int16_t> Indices;     // vertex indices, elements 1..VertexCount
    std::vector<Vec2> TexCoords;      // one per vertex position
    std::vector<Vec3> Normals;        // per vertex as added; face normal of triangle i at i once updated
    std::vector<bool> TriangleFlags;  // one per triangle (the editor's triangle selection)
    bool Degenerate = false;          // some triangle has no proper normal
    int16_t ObjectIndex = 0;          // the object the skin belongs to
    bool isfan = false;               // fan: triangles (1, i+1, i+2); strip: (i, i+1, i+2)
    std::vector<Plane> Planes;        // one per triangle, element i for triangle i
};

struct ScenePath {
    bool Selected = false;
    int16_t VertexCount = 0;
    std::vector<int16_t> Indices;  // elements 1..VertexCount
    int16_t Kind = 0;              // 0: every segment is a guide line
    ReservedBytes<4> Reserved{};
};

// A named group of skins. The imposter members are written by the scene
// imposter pictures; the six entries of their fixed arrays are views 0 to 5.
// The unnamed members are kept and copied only.
struct SceneObject {
    std::array<int16_t, 3> LeadIntegers{};
    std::array<Vec3, 4> LeadPoints{};
    QString name;
    std::array<int16_t, 4> MidIntegers{};
    int16_t Copyof = 0;  // the object this one was copied from (when made with ip1 nonzero)
    std::vector<int16_t> IntegerList;
    bool imposter = false;  // drawn as a camera-facing imposter
    // The object's three reference vertices; for an imposter the plane of a
    // flat one (origin, axis point, second in-plane point), ip1 0 a solid one.
    int16_t ip1 = 0, ip2 = 0, ip3 = 0;
    bool Collide = false;   // its skins take part in collisions
    bool visible = false;
    std::array<int16_t, 2> TailIntegers{};
    Vec3 ImposterCentre;   // the middle of the object's box, world space
    Vec3 ImposterNormal;   // flat: unit normal of the plane
    Vec3 ImposterAxis;     // flat: unit ip1 -> ip2, the picture's up
    std::array<Vec3, 6> ImposterAcross{};  // flat: half the quad's width
    std::array<Vec3, 6> ImposterUp{};      // flat: half the quad's height
    ReservedBytes<48> PlainValues{};
    // The picture's cell in the view's "!imposters" texture: top left, top
    // right, bottom left, bottom right.
    std::array<std::array<Vec2, 4>, 6> ImposterUV{};
    std::array<std::array<Vec3, 4>, 6> ImposterCorners{};  // solid: the quad in the world
    std::array<Vec3, 6> ImposterLastDir{};  // solid: camera to centre when last pictured
};

struct SceneLight {
    Vec3 Position;
    Vec3 Direction;             // unit
    float PickRadius = 0;       // 0.1 for lights made by Addlight
    int16_t LightType = 0;      // 1 point, 2 spot, 3 directional
    bool Selected = false;
    float Range = 0;            // metres
    std::array<float, 3> ReservedA{};
    float ConeA = 0, ConeB = 0;  // radians; the smaller is the inner cone
    float r = 0, g = 0, b = 0, a = 0;
    float ReservedB = 0;
    std::array<Vec3, 2> ReservedPoints{};
    QString name;
    bool AffectsBalls = false;
    bool AffectsObjects = false;
};

// A plant bud. The plant grower owns the meaning of the unnamed members.
struct Bud {
    int16_t LeadInteger = 0;
    int16_t Origin = 0, At = 0, Up = 0;  // vertex indices
    int16_t MidInteger = 0;
    Vec3 Point;
    int16_t Grown = 0;     // -1 once the plant grower has grown the bud
    bool BudFlag = false;  // set on buds taken over by MergeScene
    ReservedBytes<8> PlainValues{};
    std::vector<QString> Texts;
};

struct TextureEntry {
    QString key;
    QString filename;
};

// What the editor has highlit (0 = none).
struct HighlightState {
    int16_t vertex = 0;
    int16_t skin = 0;
    int16_t triangle = 0;  // of that skin
    int16_t fourth = 0;
    int16_t path = 0;
    int16_t light = 0;
};

// Records of spare members that nothing reads, kept for the file layout.
struct SpareEntryA {
    Vec3 PointA, PointB;
    ReservedBytes<4> Plain{};
    QString TextA, TextB;
    int16_t IntegerA = 0;
    QString TextC;
    int16_t IntegerB = 0;
};

struct SpareBlock {
    Vec3 PointA, PointB, PointC;
    ReservedBytes<22> Plain{};
};

struct SpareEntryB {
    ReservedBytes<28> Plain{};
    Vec3 Point;
    int16_t Integer = 0;
    ReservedBytes<4> Tail{};
};

struct SpareEntryC {
    ReservedBytes<4> Lead{};
    QString TextA;
    int16_t Integer = 0;
    Vec3 PointA, PointB;
    ReservedBytes<6> Mid{};
    QString TextB, TextC;
    Vec3 PointC, PointD, PointE;
    ReservedBytes<6> Tail{};
};

// Members in file order.
struct SceneRecord {
    int16_t VertexCount = 0;
    int16_t SkinCount = 0;
    std::vector<SceneVertex> Vertices;
    std::vector<Skin> Skins;
    int16_t SpareCountA = 0;
    std::vector<SpareEntryA> SpareListA;
    ::SpareBlock SpareBlock;
    int32_t DefaultGameType = 0;
    Vec3 SparePointA;
    Vec3 SparePointB;
    int16_t PathCount = 0;
    std::vector<ScenePath> Paths;
    int16_t SpareCountB = 0;
    std::vector<SpareEntryB> SpareListB;
    int16_t SpareCountC = 0;
    std::vector<SpareEntryC> SpareListC;
    int16_t ObjectCount = 0;
    std::vector<SceneObject> Objects;
    float width = 0;
    float height = 0;
    int16_t TextureCount = 0;
    std::vector<TextureEntry> Textures;
    Vec3 SparePointC;
    Vec3 SparePointD;
    HighlightState Highlight;
    int16_t LightCount = 0;
    std::vector<SceneLight> Lights;
    int16_t headvert = 0;
    int16_t footvert = 0;
    int32_t BudCount = 0;
    std::vector<Bud> Buds;
    int16_t MaterialCount = 0;
    std::vector<Material> Materials;
    int16_t OverrideCount = 0;
    std::vector<SettingEntry> Overrides;
    QString SpareName;
    CameraRecord SpareCamera;
    int32_t checksum = 0;  // stored and loaded only
    int16_t ThumbViewIndex = 0;
    int16_t StoredViewCount = 0;
    std::vector<CameraRecord> StoredViews;
};
