/*
 * Turns a scene record into a flat run of bytes and back. The top-level pair walks the members in
 * a fixed order and hands arrays to PutArray and GetArray, which call a writer or reader for one
 * element at a time. No member names or tags are written, so each Put function and its Get partner
 * must agree on order and width; a change to one side alone shifts whatever follows. The minimum
 * sizes beside the element functions let a reader refuse an impossible count early, and must be
 * kept in step with the fields.
 */
#include "scene/scene_record_io.h"

#include "foundation/records.h"
#include "foundation/vector_records.h"
#include "platform/system/program_error.h"

namespace {

// ----------------------------------------------------------------- values

void Put(RecordWriter& w, int16_t v) { w.Integer(v); }
void Put(RecordWriter& w, float v) { w.Single(v); }
void Put(RecordWriter& w, const Vec2& v) { WriteVec2(w, v); }
void Put(RecordWriter& w, const Vec3& v) { WriteVec3(w, v); }
// Four Singles, 16 bytes, which is the element size GetSkin passes for its planes.
void Put(RecordWriter& w, const Plane& p) {
    w.Single(p.a);
    w.Single(p.b);
    w.Single(p.c);
    w.Single(p.d);
}
// More specialised than the std::array template below, so reserved bytes go out as one raw block
// instead of item by item.
template <size_t N>
void Put(RecordWriter& w, const ReservedBytes<N>& b) {
    w.Bytes(QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(N)));
}
// Writes a fixed array's items in order with no count or descriptor, because the length is part of
// the type. The overloads for plain values must be declared above this template, or its body would
// not find them for types such as float.
template <class T, size_t N>
void Put(RecordWriter& w, const std::array<T, N>& items) {
    for (const T& item : items) Put(w, item);
}

// Returns the plane by value, unlike the Get overloads, because GetArray expects a reader that
// returns its element.
Plane GetPlane(RecordReader& r) {
    Plane p;
    p.a = r.Single();
    p.b = r.Single();
    p.c = r.Single();
    p.d = r.Single();
    return p;
}
// The Get overloads fill an existing value in place, so that the fixed-array template can call the
// right one for an item by its type alone.
void Get(RecordReader& r, Vec2& v) { v = ReadVec2(r); }
void Get(RecordReader& r, Vec3& v) { v = ReadVec3(r); }
void Get(RecordReader& r, int16_t& v) { v = r.Integer(); }
void Get(RecordReader& r, float& v) { v = r.Single(); }
// Copies as many bytes as the reader returns, so b relies on that being no more than the N asked
// for.
template <size_t N>
void Get(RecordReader& r, ReservedBytes<N>& b) {
    const QByteArray bytes = r.Bytes(static_cast<qsizetype>(N));
    std::copy(bytes.begin(), bytes.end(), b.begin());
}
// Takes the item count from the type, so changing the size of a fixed array in the record also
// changes the file layout.
template <class T, size_t N>
void Get(RecordReader& r, std::array<T, N>& items) {
    for (T& item : items) Get(r, item);
}

// ----------------------------------------------------------------- arrays

// A dynamic array with its descriptor; never dimensioned (empty) is a lone 0.
template <class T, class F>
void PutArray(RecordWriter& w, const std::vector<T>& items, F writeOne) {
    if (items.empty()) {
        w.UndimensionedArray();
        return;
    }
    // The length written is the vector's own, with element 0 and any growth slack, not the scene's
    // separate count. A scene with 3 vertices and an array (0 to 10) writes 11 elements.
    w.ArrayHeader(static_cast<int32_t>(items.size()), 0);
    // A const reference also suits vector<bool>, whose elements come out as temporaries and not as
    // real bool objects.
    for (const auto& item : items) writeOne(w, item);
}

// Reads an array written by PutArray. The scene's arrays all start at 0; a
// file that says otherwise cannot be held and is refused. minSize is the
// fewest bytes one element takes, so that a corrupt count is caught before
// anything is allocated.
template <class T, class F>
std::vector<T> GetArray(RecordReader& r, int minSize, F readOne) {
    int32_t count = 0, lowerBound = 0;
    std::vector<T> items;
    // No header means an array never dimensioned. The empty vector returned here makes PutArray
    // write the same lone 0 again.
    if (!r.ArrayHeader(count, lowerBound, minSize)) return items;
    // A descriptor with no elements is refused too: a dimensioned array holds at least element 0,
    // and an empty vector would be saved back as an undimensioned one.
    if (lowerBound != 0 || count == 0) RaiseError(QStringLiteral("Bad record length"), 59);
    items.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) items.push_back(readOne(r));
    return items;
}

// Descriptor bytes of an array: dimension count, element count, lower bound.
constexpr int kEmptyArrayBytes = 2;
// The fewest bytes a String is reckoned to take; the minimum sizes below use it for text of
// unknown length.
constexpr int kStringMinBytes = 2;

// ----------------------------------------------------------------- elements

void PutVertex(RecordWriter& w, const SceneVertex& v) {
    Put(w, v.Position);
    w.Integer(v.AimVertex);
    w.Integer(v.Flags);
    Put(w, v.Reserved);
    w.Boolean(v.Selected);
}
SceneVertex GetVertex(RecordReader& r) {
    SceneVertex v;
    v.Position = ReadVec3(r);
    v.AimVertex = r.Integer();
    v.Flags = r.Integer();
    Get(r, v.Reserved);
    v.Selected = r.Boolean();
    return v;
}
// Position 12, AimVertex and Flags 4, Reserved 8, Selected 2. Nothing here varies in length, so
// this is the exact size and not just a minimum.
constexpr int kVertexBytes = 26;

void PutSkin(RecordWriter& w, const Skin& s) {
    w.Integer(s.VertexCount);
    w.Boolean(s.Selected);
    w.Integer(s.MaterialIndex);
    PutArray(w, s.Indices, [](RecordWriter& o, int16_t i) { o.Integer(i); });
    PutArray(w, s.TexCoords, [](RecordWriter& o, const Vec2& t) { Put(o, t); });
    PutArray(w, s.Normals, [](RecordWriter& o, const Vec3& n) { Put(o, n); });
    // A flag takes two bytes in the file, although vector<bool> packs it in memory; GetSkin passes
    // 2 as the element size to match.
    PutArray(w, s.TriangleFlags, [](RecordWriter& o, bool f) { o.Boolean(f); });
    w.Boolean(s.Degenerate);
    w.Integer(s.ObjectIndex);
    w.Boolean(s.isfan);
    // Planes come after the three single members, apart from the other four arrays. GetSkin has to
    // read them in this place.
    PutArray(w, s.Planes, [](RecordWriter& o, const Plane& p) { Put(o, p); });
}
Skin GetSkin(RecordReader& r) {
    Skin s;
    s.VertexCount = r.Integer();
    s.Selected = r.Boolean();
    s.MaterialIndex = r.Integer();
    s.Indices = GetArray<int16_t>(r, 2, [](RecordReader& i) { return i.Integer(); });
    s.TexCoords = GetArray<Vec2>(r, 8, ReadVec2);
    s.Normals = GetArray<Vec3>(r, 12, ReadVec3);
    s.TriangleFlags = GetArray<bool>(r, 2, [](RecordReader& i) { return i.Boolean(); });
    s.Degenerate = r.Boolean();
    s.ObjectIndex = r.Integer();
    s.isfan = r.Boolean();
    s.Planes = GetArray<Plane>(r, 16, GetPlane);
    return s;
}
// Three 2-byte members, four arrays, three more 2-byte members and the planes array: 6 + 8 + 6 + 2
// = 22. The arrays are counted as undimensioned, their shortest form, so that a skin with empty
// arrays is not refused.
constexpr int kSkinMinBytes = 6 + 4 * kEmptyArrayBytes + 6 + kEmptyArrayBytes;

void PutSpareA(RecordWriter& w, const SpareEntryA& e) {
    Put(w, e.PointA);
    Put(w, e.PointB);
    Put(w, e.Plain);
    w.String(e.TextA);
    w.String(e.TextB);
    w.Integer(e.IntegerA);
    w.String(e.TextC);
    w.Integer(e.IntegerB);
}
SpareEntryA GetSpareA(RecordReader& r) {
    SpareEntryA e;
    e.PointA = ReadVec3(r);
    e.PointB = ReadVec3(r);
    Get(r, e.Plain);
    e.TextA = r.String();
    e.TextB = r.String();
    e.IntegerA = r.Integer();
    e.TextC = r.String();
    e.IntegerB = r.Integer();
    return e;
}
// Two points and the plain bytes make 28, three empty strings 6 and two Integers 4, 38 in total.
constexpr int kSpareAMinBytes = 28 + 3 * kStringMinBytes + 4;

// A single block of fixed size, 36 bytes of points and 22 plain ones. It has no descriptor, so it
// needs no minimum size.
void PutSpareBlock(RecordWriter& w, const SpareBlock& b) {
    Put(w, b.PointA);
    Put(w, b.PointB);
    Put(w, b.PointC);
    Put(w, b.Plain);
}
SpareBlock GetSpareBlock(RecordReader& r) {
    SpareBlock b;
    b.PointA = ReadVec3(r);
    b.PointB = ReadVec3(r);
    b.PointC = ReadVec3(r);
    Get(r, b.Plain);
    return b;
}

void PutPath(RecordWriter& w, const ScenePath& p) {
    w.Boolean(p.Selected);
    w.Integer(p.VertexCount);
    PutArray(w, p.Indices, [](RecordWriter& o, int16_t i) { o.Integer(i); });
    w.Integer(p.Kind);
    Put(w, p.Reserved);
}
ScenePath GetPath(RecordReader& r) {
    ScenePath p;
    p.Selected = r.Boolean();
    p.VertexCount = r.Integer();
    p.Indices = GetArray<int16_t>(r, 2, [](RecordReader& i) { return i.Integer(); });
    p.Kind = r.Integer();
    Get(r, p.Reserved);
    return p;
}
// Selected and VertexCount take 4, an undimensioned index array 2, Kind and the reserved bytes 6,
// giving 12.
constexpr int kPathMinBytes = 4 + kEmptyArrayBytes + 6;

void PutSpareB(RecordWriter& w, const SpareEntryB& e) {
    Put(w, e.Plain);
    Put(w, e.Point);
    w.Integer(e.Integer);
    Put(w, e.Tail);
}
SpareEntryB GetSpareB(RecordReader& r) {
    SpareEntryB e;
    Get(r, e.Plain);
    e.Point = ReadVec3(r);
    e.Integer = r.Integer();
    Get(r, e.Tail);
    return e;
}
// Exact, as the entry has no strings or arrays: 28 plain, 12 for the point, 2 for the Integer and
// 4 for the tail.
constexpr int kSpareBBytes = 46;

void PutSpareC(RecordWriter& w, const SpareEntryC& e) {
    Put(w, e.Lead);
    w.String(e.TextA);
    w.Integer(e.Integer);
    Put(w, e.PointA);
    Put(w, e.PointB);
    Put(w, e.Mid);
    w.String(e.TextB);
    w.String(e.TextC);
    Put(w, e.PointC);
    Put(w, e.PointD);
    Put(w, e.PointE);
    Put(w, e.Tail);
}
SpareEntryC GetSpareC(RecordReader& r) {
    SpareEntryC e;
    Get(r, e.Lead);
    e.TextA = r.String();
    e.Integer = r.Integer();
    e.PointA = ReadVec3(r);
    e.PointB = ReadVec3(r);
    Get(r, e.Mid);
    e.TextB = r.String();
    e.TextC = r.String();
    e.PointC = ReadVec3(r);
    e.PointD = ReadVec3(r);
    e.PointE = ReadVec3(r);
    Get(r, e.Tail);
    return e;
}
// In file order: lead bytes 4, the Integer 2, two points 24, middle bytes 6, three points 36 and
// tail bytes 6, with 6 more for three empty strings. The sum is 84.
constexpr int kSpareCMinBytes = 4 + 3 * kStringMinBytes + 2 + 24 + 6 + 36 + 6;

void PutObject(RecordWriter& w, const SceneObject& o) {
    Put(w, o.LeadIntegers);
    Put(w, o.LeadPoints);
    w.String(o.name);
    Put(w, o.MidIntegers);
    w.Integer(o.Copyof);
    PutArray(w, o.IntegerList, [](RecordWriter& out, int16_t i) { out.Integer(i); });
    w.Boolean(o.imposter);
    w.Integer(o.ip1);
    w.Integer(o.ip2);
    w.Integer(o.ip3);
    w.Boolean(o.Collide);
    w.Boolean(o.visible);
    Put(w, o.TailIntegers);
    Put(w, o.ImposterCentre);
    Put(w, o.ImposterNormal);
    Put(w, o.ImposterAxis);
    Put(w, o.ImposterAcross);
    Put(w, o.ImposterUp);
    Put(w, o.PlainValues);
    // Goes view by view, four corners at a time. The texture corners of the six views are written
    // in full before any world corner, so the two loops cannot be merged without changing the
    // layout.
    for (const auto& face : o.ImposterUV) Put(w, face);
    for (const auto& face : o.ImposterCorners) Put(w, face);
    Put(w, o.ImposterLastDir);
}
SceneObject GetObject(RecordReader& r) {
    SceneObject o;
    Get(r, o.LeadIntegers);
    Get(r, o.LeadPoints);
    o.name = r.String();
    Get(r, o.MidIntegers);
    o.Copyof = r.Integer();
    o.IntegerList = GetArray<int16_t>(r, 2, [](RecordReader& i) { return i.Integer(); });
    o.imposter = r.Boolean();
    o.ip1 = r.Integer();
    o.ip2 = r.Integer();
    o.ip3 = r.Integer();
    o.Collide = r.Boolean();
    o.visible = r.Boolean();
    Get(r, o.TailIntegers);
    Get(r, o.ImposterCentre);
    Get(r, o.ImposterNormal);
    Get(r, o.ImposterAxis);
    Get(r, o.ImposterAcross);
    Get(r, o.ImposterUp);
    Get(r, o.PlainValues);
    for (auto& face : o.ImposterUV) Get(r, face);
    for (auto& face : o.ImposterCorners) Get(r, face);
    Get(r, o.ImposterLastDir);
    return o;
}
// The fixed part is 860 bytes: 80 for the Integers, Booleans and lead points, 36 for centre,
// normal and axis, 144 for the across and up vectors, 48 plain, 192 for texture corners (6 x 4 x
// 8), 288 for world corners (6 x 4 x 12) and 72 for the last directions. The name and the integer
// list add at least 2 each, so 864.
constexpr int kObjectMinBytes = 860 + kStringMinBytes + kEmptyArrayBytes;

void PutTexture(RecordWriter& w, const TextureEntry& t) {
    w.String(t.key);
    w.String(t.filename);
}
TextureEntry GetTexture(RecordReader& r) {
    TextureEntry t;
    t.key = r.String();
    t.filename = r.String();
    return t;
}

// Six Integers without a descriptor, 12 bytes, sitting between the spare points and the light
// count.
void PutHighlight(RecordWriter& w, const HighlightState& h) {
    w.Integer(h.vertex);
    w.Integer(h.skin);
    w.Integer(h.triangle);
    w.Integer(h.fourth);
    w.Integer(h.path);
    w.Integer(h.light);
}
HighlightState GetHighlight(RecordReader& r) {
    HighlightState h;
    h.vertex = r.Integer();
    h.skin = r.Integer();
    h.triangle = r.Integer();
    h.fourth = r.Integer();
    h.path = r.Integer();
    h.light = r.Integer();
    return h;
}

void PutLight(RecordWriter& w, const SceneLight& l) {
    Put(w, l.Position);
    Put(w, l.Direction);
    w.Single(l.PickRadius);
    w.Integer(l.LightType);
    w.Boolean(l.Selected);
    w.Single(l.Range);
    Put(w, l.ReservedA);
    w.Single(l.ConeA);
    w.Single(l.ConeB);
    w.Single(l.r);
    w.Single(l.g);
    w.Single(l.b);
    w.Single(l.a);
    w.Single(l.ReservedB);
    Put(w, l.ReservedPoints);
    w.String(l.name);
    w.Boolean(l.AffectsBalls);
    w.Boolean(l.AffectsObjects);
}
SceneLight GetLight(RecordReader& r) {
    SceneLight l;
    l.Position = ReadVec3(r);
    l.Direction = ReadVec3(r);
    l.PickRadius = r.Single();
    l.LightType = r.Integer();
    l.Selected = r.Boolean();
    l.Range = r.Single();
    Get(r, l.ReservedA);
    l.ConeA = r.Single();
    l.ConeB = r.Single();
    l.r = r.Single();
    l.g = r.Single();
    l.b = r.Single();
    l.a = r.Single();
    l.ReservedB = r.Single();
    Get(r, l.ReservedPoints);
    l.name = r.String();
    l.AffectsBalls = r.Boolean();
    l.AffectsObjects = r.Boolean();
    return l;
}
// Position and direction take 24. PickRadius through ReservedB take 52: eleven Singles, an Integer
// and a Boolean. The reserved points take 24, the empty name 2 and the two closing Booleans 4,
// which makes 106.
constexpr int kLightMinBytes = 24 + 52 + 24 + kStringMinBytes + 4;

void PutBud(RecordWriter& w, const Bud& b) {
    w.Integer(b.LeadInteger);
    w.Integer(b.Origin);
    w.Integer(b.At);
    w.Integer(b.Up);
    w.Integer(b.MidInteger);
    Put(w, b.Point);
    w.Integer(b.Grown);
    w.Boolean(b.BudFlag);
    Put(w, b.PlainValues);
    // The texts are an array inside an array element: they carry a descriptor of their own, and a
    // bud without any writes just the lone 0.
    PutArray(w, b.Texts, [](RecordWriter& o, const QString& t) { o.String(t); });
}
Bud GetBud(RecordReader& r) {
    Bud b;
    b.LeadInteger = r.Integer();
    b.Origin = r.Integer();
    b.At = r.Integer();
    b.Up = r.Integer();
    b.MidInteger = r.Integer();
    b.Point = ReadVec3(r);
    b.Grown = r.Integer();
    b.BudFlag = r.Boolean();
    Get(r, b.PlainValues);
    b.Texts = GetArray<QString>(r, kStringMinBytes, [](RecordReader& i) { return i.String(); });
    return b;
}
// Five Integers 10, the point 12, Grown and BudFlag 4, plain bytes 8 and an undimensioned text
// array 2, together 36.
constexpr int kBudMinBytes = 10 + 12 + 4 + 8 + kEmptyArrayBytes;

// Five strings and three Singles, so 22 bytes when the texts are empty.
constexpr int kSettingEntryMinBytes = 5 * kStringMinBytes + 12;

}  // namespace

// Also used by clsscene::WriteSetFile, so changing the order or widths here changes set files as
// well as scene files.
void WriteSettingEntry(RecordWriter& w, const SettingEntry& e) {
    w.String(e.title);
    w.String(e.key);
    w.String(e.spare);
    w.Single(e.min);
    w.Single(e.max);
    w.Single(e.value);
    w.String(e.lowText);
    w.String(e.highText);
}

SettingEntry ReadSettingEntry(RecordReader& r) {
    SettingEntry e;
    e.title = r.String();
    e.key = r.String();
    e.spare = r.String();
    e.min = r.Single();
    e.max = r.Single();
    e.value = r.Single();
    e.lowText = r.String();
    e.highText = r.String();
    return e;
}

// Writes counts and arrays as they stand, without trimming an array to its count. Slack therefore
// reaches the file unless the caller shrinks the arrays first, as clsscene::save does on request.
void WriteSceneRecord(RecordWriter& w, const SceneRecord& s) {
    w.Integer(s.VertexCount);
    // The vertex and skin counts stand together ahead of both arrays, whereas the later counts
    // directly precede their own array.
    w.Integer(s.SkinCount);
    PutArray(w, s.Vertices, PutVertex);
    PutArray(w, s.Skins, PutSkin);
    w.Integer(s.SpareCountA);
    PutArray(w, s.SpareListA, PutSpareA);
    PutSpareBlock(w, s.SpareBlock);
    w.Long(s.DefaultGameType);
    Put(w, s.SparePointA);
    Put(w, s.SparePointB);
    w.Integer(s.PathCount);
    PutArray(w, s.Paths, PutPath);
    w.Integer(s.SpareCountB);
    PutArray(w, s.SpareListB, PutSpareB);
    w.Integer(s.SpareCountC);
    PutArray(w, s.SpareListC, PutSpareC);
    w.Integer(s.ObjectCount);
    PutArray(w, s.Objects, PutObject);
    w.Single(s.width);
    w.Single(s.height);
    w.Integer(s.TextureCount);
    PutArray(w, s.Textures, PutTexture);
    Put(w, s.SparePointC);
    Put(w, s.SparePointD);
    PutHighlight(w, s.Highlight);
    w.Integer(s.LightCount);
    PutArray(w, s.Lights, PutLight);
    w.Integer(s.headvert);
    w.Integer(s.footvert);
    // The bud count is a Long, unlike the other collection counts, which are Integers; reading it
    // with the wrong width would misplace everything after it.
    w.Long(s.BudCount);
    PutArray(w, s.Buds, PutBud);
    w.Integer(s.MaterialCount);
    PutArray(w, s.Materials, WriteMaterial);
    w.Integer(s.OverrideCount);
    PutArray(w, s.Overrides, WriteSettingEntry);
    w.String(s.SpareName);
    WriteCameraRecord(w, s.SpareCamera);
    w.Long(s.checksum);
    w.Integer(s.ThumbViewIndex);
    w.Integer(s.StoredViewCount);
    PutArray(w, s.StoredViews, WriteCameraRecord);
}

// Fills a local record and returns it at the end, so an error raised on the way gives the caller
// no partly read scene. Counts are taken as stored and are not compared with the array lengths.
SceneRecord ReadSceneRecord(RecordReader& r) {
    SceneRecord s;
    s.VertexCount = r.Integer();
    s.SkinCount = r.Integer();
    s.Vertices = GetArray<SceneVertex>(r, kVertexBytes, GetVertex);
    // With 22 bytes as the least a skin can take, a claimed count of 1000 needs at least 22000
    // bytes.
    s.Skins = GetArray<Skin>(r, kSkinMinBytes, GetSkin);
    s.SpareCountA = r.Integer();
    s.SpareListA = GetArray<SpareEntryA>(r, kSpareAMinBytes, GetSpareA);
    s.SpareBlock = GetSpareBlock(r);
    s.DefaultGameType = r.Long();
    s.SparePointA = ReadVec3(r);
    s.SparePointB = ReadVec3(r);
    s.PathCount = r.Integer();
    s.Paths = GetArray<ScenePath>(r, kPathMinBytes, GetPath);
    s.SpareCountB = r.Integer();
    s.SpareListB = GetArray<SpareEntryB>(r, kSpareBBytes, GetSpareB);
    s.SpareCountC = r.Integer();
    s.SpareListC = GetArray<SpareEntryC>(r, kSpareCMinBytes, GetSpareC);
    s.ObjectCount = r.Integer();
    s.Objects = GetArray<SceneObject>(r, kObjectMinBytes, GetObject);
    s.width = r.Single();
    s.height = r.Single();
    s.TextureCount = r.Integer();
    // Key and filename are both strings, so an entry takes at least 4 bytes.
    s.Textures = GetArray<TextureEntry>(r, 2 * kStringMinBytes, GetTexture);
    s.SparePointC = ReadVec3(r);
    s.SparePointD = ReadVec3(r);
    s.Highlight = GetHighlight(r);
    s.LightCount = r.Integer();
    s.Lights = GetArray<SceneLight>(r, kLightMinBytes, GetLight);
    s.headvert = r.Integer();
    s.footvert = r.Integer();
    s.BudCount = r.Long();
    s.Buds = GetArray<Bud>(r, kBudMinBytes, GetBud);
    s.MaterialCount = r.Integer();
    // Uses the same material reader and minimum size as loadmaterials, so a change to the material
    // layout affects scene files and materials.dat together.
    s.Materials = GetArray<Material>(r, kMaterialMinBytes, ReadMaterial);
    s.OverrideCount = r.Integer();
    s.Overrides = GetArray<SettingEntry>(r, kSettingEntryMinBytes, ReadSettingEntry);
    s.SpareName = r.String();
    s.SpareCamera = ReadCameraRecord(r);
    s.checksum = r.Long();
    s.ThumbViewIndex = r.Integer();
    s.StoredViewCount = r.Integer();
    s.StoredViews = GetArray<CameraRecord>(r, kCameraRecordBytes, ReadCameraRecord);
    return s;
}
