#include "scene_fixture.h"

#include "foundation/vector_math.h"

namespace {

template <size_t N>
ReservedBytes<N> Pattern(uint8_t start) {
    ReservedBytes<N> b{};
    for (size_t i = 0; i < N; ++i) b[i] = static_cast<uint8_t>(start + i);
    return b;
}

CameraRecord Camera(float x, int16_t type) {
    CameraRecord c;
    c.position = MakeVec3(x, -2, 1.5f);
    c.focus = MakeVec3(0, 0, 0.8f);
    c.up = MakeVec3(0, 0, 1);
    c.near = 0.05f;
    c.far = 40;
    c.fov = 0.9f;
    c.OrthoWidth = 3.8f;
    c.OrthoHeight = 2.1f;
    c.CameraType = type;
    c.aspect = 1.33f;
    c.reserved = QByteArray(18, static_cast<char>(0x40 + type));  // spare bytes survive too
    return c;
}

}  // namespace

std::vector<CameraRecord> TwoCameras() { return {Camera(1, 3), Camera(-1, 7)}; }

clsscene BuildFullScene() {
    clsscene s;
    // A strip and a fan over six vertices, one a pocket aiming at another.
    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.1f}, {2, 0, 0}, {2, 1, 0.2f}};
    for (const Vec3& p : points) s.addvert(p, 1);
    s.SetPocketAimPoint(1, 4);
    s.headvert(5);
    s.footvert(1);
    s.setwidthHeight(3.6f, 1.8f);
    s.DefaultGameType(4);

    s.AddObject(QStringLiteral("Bed"), 0, 1, 2, 3);
    s.SetObjectInfo(1, QStringLiteral("Bed"), true, true, true);
    s.AddObject(QStringLiteral("Bed copy"), 1, 4, 5, 6);

    s.Addskin(1, false, 1);
    for (int16_t v : {1, 2, 3, 4, 5, 6}) s.Continueskin(v, Vec2{v * 0.1f, 1}, MakeVec3(0, 0, 1));
    s.Addskin(2, true, 2);
    for (int16_t v : {2, 4, 6, 5}) s.Continueskin(v, Vec2{0, v * 0.2f}, MakeVec3(0, 0, 1));

    s.AddPath();
    for (int16_t v : {1, 2, 5}) s.extendpath(v);

    s.Addlight(MakeVec3(1, 1, 2), MakeVec3(0, 0, -1), 2);
    s.PointLastLight(MakeVec3(1, 0.5f, 0));
    s.AddBud(2);
    s.BudAt(3);
    s.BudUp(4);
    s.AddTexture(QStringLiteral("felt"), QStringLiteral("pics\\felt.jpg"));
    s.SaveMaterial(QStringLiteral("Cushion"), NamedMaterial(QStringLiteral("Cushion")));
    s.SaveMaterial(QStringLiteral("Felt"), NamedMaterial(QStringLiteral("Felt")));

    SceneRecord& r = s.Data();
    SettingEntry e;
    e.title = QStringLiteral(".Gravity");
    e.key = QStringLiteral("Gravity");
    e.spare = QStringLiteral("spare");
    e.min = 1;
    e.max = 20;
    e.value = 9.81f;
    e.lowText = QStringLiteral("Moon");
    e.highText = QStringLiteral("Jupiter");
    r.Overrides = {SettingEntry{}, e};
    r.OverrideCount = 1;

    // Spare and reserved members, each with values of its own.
    r.Vertices[2].Reserved = Pattern<8>(10);
    r.Paths[1].Reserved = Pattern<4>(20);
    r.Paths[1].Kind = 1;
    SceneObject& o = r.Objects[1];
    o.LeadIntegers = {1, 2, 3};
    o.LeadPoints[3] = MakeVec3(4, 5, 6);
    o.MidIntegers = {-1, -2, -3, -4};
    o.IntegerList = {0, 11, 12};
    o.TailIntegers = {5, 6};
    o.ImposterAxis = MakeVec3(7, 8, 9);
    o.ImposterAcross[5] = MakeVec3(1, 1, 1);
    o.ImposterUp[0] = MakeVec3(2, 2, 2);
    o.PlainValues = Pattern<48>(30);
    o.ImposterUV[5][3] = Vec2{0.25f, 0.75f};
    o.ImposterCorners[4][2] = MakeVec3(3, 3, 3);
    o.ImposterLastDir[1] = MakeVec3(-1, -1, -1);
    SceneLight& l = r.Lights[2];
    l.ReservedA = {1.5f, 2.5f, 3.5f};
    l.ConeA = 0.3f;
    l.ConeB = 0.6f;
    l.ReservedB = 4.5f;
    l.ReservedPoints[1] = MakeVec3(9, 8, 7);
    l.name = QStringLiteral("Lamp é");
    l.AffectsBalls = false;
    Bud& b = r.Buds[1];
    b.LeadInteger = 9;
    b.MidInteger = 8;
    b.Point = MakeVec3(0.5f, 0.5f, 0.5f);
    b.Grown = 7;
    b.PlainValues = Pattern<8>(40);
    b.Texts = {QString(), QStringLiteral("leaf"), QStringLiteral("stem")};

    SpareEntryA a;
    a.PointA = MakeVec3(1, 2, 3);
    a.Plain = Pattern<4>(50);
    a.TextA = QStringLiteral("alpha");
    a.TextC = QStringLiteral("gamma");
    a.IntegerA = 42;
    a.IntegerB = -42;
    r.SpareListA = {SpareEntryA{}, a};
    r.SpareCountA = 1;
    r.SpareBlock.PointB = MakeVec3(5, 5, 5);
    r.SpareBlock.Plain = Pattern<22>(60);
    r.SparePointA = MakeVec3(1, 0, 0);
    r.SparePointB = MakeVec3(0, 1, 0);
    r.SparePointC = MakeVec3(0, 0, 1);
    r.SparePointD = MakeVec3(1, 1, 1);
    SpareEntryB sb;
    sb.Plain = Pattern<28>(70);
    sb.Point = MakeVec3(6, 6, 6);
    sb.Integer = 3;
    sb.Tail = Pattern<4>(100);
    r.SpareListB = {SpareEntryB{}, sb};
    r.SpareCountB = 1;
    SpareEntryC sc;
    sc.Lead = Pattern<4>(110);
    sc.TextA = QStringLiteral("c1");
    sc.Integer = 12;
    sc.PointE = MakeVec3(3, 2, 1);
    sc.Mid = Pattern<6>(120);
    sc.TextC = QStringLiteral("c3");
    sc.Tail = Pattern<6>(130);
    r.SpareListC = {SpareEntryC{}, sc, SpareEntryC{}};
    r.SpareCountC = 1;
    r.SpareName = QStringLiteral("spare name");
    r.SpareCamera = TwoCameras()[1];
    r.checksum = 123456789;
    r.Highlight.light = 2;

    s.UpdateSkins(true);
    return s;
}
