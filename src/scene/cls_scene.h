#pragma once
// One scene: a table design, a light model, a plant part, or the cue and ball
// models the drawing builds for itself. Its whole persistent state is one
// SceneRecord; everything that reads or changes a scene goes through these
// operations (or works on a full copy from GetSceneData).
//
// Nothing here traps errors: an index outside an array raises "Subscript out
// of range", a 16-bit count or index past 32767 raises "Overflow", and both
// reach the calling operation's handler. Load is the one exception (it
// reports and keeps the scene as it was).
#include <QString>
#include <vector>

#include "scene/camera_record.h"
#include "scene/mesh_vertex.h"
#include "foundation/cls_extents.h"
#include "scene/scene_mesh_arrays.h"
#include "scene/scene_record.h"

class clsscene {
public:
    // A new scene: the main arrays with element 0 only, one point light, width
    // and height 1.
    clsscene();

    // ------------------------------------------------------------ properties
    int16_t verts() const { return record_.VertexCount; }
    int16_t skins() const { return record_.SkinCount; }
    int16_t objects() const { return record_.ObjectCount; }
    float width() const { return record_.width; }
    float height() const { return record_.height; }
    void setwidthHeight(float w, float h);
    // Positions of the head and foot vertices.
    Vec3 head() const;
    Vec3 foot() const;
    int16_t headvert() const { return record_.headvert; }
    void headvert(int16_t vi) { record_.headvert = vi; }
    int16_t footvert() const { return record_.footvert; }
    void footvert(int16_t vi) { record_.footvert = vi; }
    int32_t DefaultGameType() const { return record_.DefaultGameType; }
    void DefaultGameType(int32_t gameType) { record_.DefaultGameType = gameType; }

    // ------------------------------------------------------------ vertices
    // Appends a vertex; the array grows by ten beyond the count when full.
    int32_t addvert(const Vec3& p, int16_t Flags = 0);
    Vec3 GetVertexPosition(int16_t vi) const;
    void SetPocketAimPoint(int16_t pv, int16_t av);
    // Removes vertex vi and renumbers every reference above it, the head and
    // foot vertices and the buds' vertices included (references equal to vi
    // stay as they are).
    void DeleteVert(int16_t vi);
    // The first skin (path) whose index list holds vi, else 0.
    int16_t SkinReferencesVert(int16_t vi) const;
    int16_t PathReferencesVert(int16_t vi) const;

    // ------------------------------------------------------------ skins
    // Opens a new empty skin with its arrays dimensioned (0 to 10).
    int16_t Addskin(int16_t MaterialIndex, bool isfan, int16_t ObjectIndex);
    // Appends vertex vi to the last skin, unless it already ends with vi.
    void Continueskin(int16_t vi, const Vec2& tc, const Vec3& Normal);
    // Later skins move down; the array keeps its size; SkinExtents is left
    // for the caller's UpdateSkins.
    void Deleteskin(int16_t si);
    int16_t GetSkinMaterial(int16_t si) const;
    // Every selected skin takes material mi.
    void SetSkinMaterial(int16_t mi);

    // ------------------------------------------------------------ paths
    // A new selected path of kind 0 with no vertices.
    int16_t AddPath();
    // Appends vi to the last path unless it equals the path's last vertex.
    void extendpath(int16_t vi);
    void deletePath(int16_t ip);

    // ------------------------------------------------------------ objects
    int16_t AddObject(const QString& name, int16_t Copyof, int16_t ip1, int16_t ip2, int16_t ip3);
    void SetObjectInfo(int16_t o, const QString& name, bool imposter, bool visible, bool Collide);
    bool ObjectUnused(int16_t o) const;
    // Later objects move down and skins of later objects follow them.
    void DeleteObject(int16_t o);
    SceneObject GetObject(int16_t o) const;
    // The box of object o's skin vertices transformed by tm; centre gets the
    // middle of the untransformed box.
    ClsExtents ObjectExtents(int16_t o, const Matrix& tm, Vec3& centre) const;

    // ------------------------------------------------------------ lights, buds, textures
    void Addlight(const Vec3& p, const Vec3& d, int16_t LightType);
    void PointLastLight(const Vec3& at);
    void DeleteLight(int16_t d);
    // A copy of the highlit light (element 0 when none is highlit).
    SceneLight GetLight() const;
    void AddBud(int16_t vi);
    void BudAt(int16_t vi);
    void BudUp(int16_t vi);
    void AddTexture(const QString& key, const QString& filename);

    // ------------------------------------------------------------ stored cameras
    int16_t ViewCount() const { return record_.StoredViewCount; }
    CameraRecord GetView(int32_t i) const;
    // Stores camera i, growing the array when needed; ViewCount is set by save.
    void SetView(int16_t i, const CameraRecord& camera);

    // ------------------------------------------------------------ whole record
    SceneRecord GetSceneData() const { return record_; }

    // ------------------------------------------------------------ skin upkeep
    // Drops an unfinished last skin and repeated last indices, then rebuilds
    // every skin's box, planes, face normals and degenerate flag. The argument
    // has no effect.
    void UpdateSkins(bool BreakOnDegen);
    // The highest vertex index from the count down to startat lying closer
    // than Tolerance to p; 0 when none.
    int16_t vertIndex(const Vec3& p, float Tolerance, int16_t startat = 0) const;
    // Welds vertices lying closer than Tolerance, keeping the later one
    // (pocket aims, the head, the foot and the buds follow their vertices);
    // with report, two boxes give the number removed.
    void optimize(float Tolerance, bool report = false);
    // Trims the vertex and skin arrays and every skin's arrays to their counts.
    void ShrinkArrays();
    // Appends the other scene's skins (selected), objects, vertices (selected)
    // and buds. The caller runs UpdateSkins afterwards.
    void MergeScene(const clsscene& other);

    // ------------------------------------------------------------ files
    // Writes the scene file. viewCameras are the cameras of the engine's views
    // 1..n in order; with none the stored cameras stay as they were. The file
    // is replaced only once it is written whole. Throws ProgramError on failure.
    void save(const QString& filename, int16_t thumbviewindex,
              const std::vector<CameraRecord>& viewCameras, bool Shrink = false);
    // Reads a scene file into this scene. Reports every failure in a message
    // box; a file that cannot be read whole leaves the scene as it was.
    // True when the file was read whole.
    bool Load(const QString& filename);
    // Reads the table's materials and overrides from a set file (nothing
    // changes when it is missing). Throws ProgramError on a short file.
    void ReadSetFile(const QString& filename);
    // Writes the materials and overrides to a set file.
    void WriteSetFile(const QString& filename);
    // Writes the mesh builder's arrays to the mesh cache file. The attribute,
    // index and vertex arrays are first resized to (0 to T), (0 to 3T) and
    // (0 to V); every element of MaterialInUse is written over the file from
    // its start. One that cannot be written is reported through
    // ReportWriteFailure and the build goes on.
    void WriteMeshCache(const QString& filename, int32_t V, int32_t T, int32_t counted,
                        std::vector<int32_t>& attributes, std::vector<int16_t>& indices,
                        std::vector<MeshVertex>& vertices, const std::vector<bool>& MaterialInUse);

    // ------------------------------------------------------------ materials
    // Replaces the scene material of the same name (trimmed, case ignored),
    // else appends mat.
    void SaveMaterial(const QString& name, const Material& mat);
    // Puts the scene's materials into the library: each replaces the entry of
    // the same name (trimmed, case ignored) or is appended. The library ends
    // at its last entry; count gets that index.
    void MergeMaterials(std::vector<Material>& library, int32_t& count) const;
    // Completes texture names from the program folder's pics folder (.jpg
    // before .png) and turns a drag above 100 into 0.
    static void ResolveTextureFiles(std::vector<Material>& library);

    // ------------------------------------------------------------ for the scene's own operations
    // The record itself, for the scene operations that live beside their
    // subsystems (table loading, generators, collision inputs, drawing).
    SceneRecord& Data() { return record_; }
    const SceneRecord& Data() const { return record_; }
    // One box per skin, index-parallel to the skins.
    const std::vector<ClsExtents>& SkinExtents() const { return skinExtents_; }
    // The mesh builder's arrays of the last build.
    SceneMeshArrays& MeshArrays() { return meshArrays_; }
    const SceneMeshArrays& MeshArrays() const { return meshArrays_; }

private:
    Skin& LastSkin();
    ScenePath& LastPath();
    // Load's last step: Lights trimmed to the count, the editor's highlight
    // cleared but for the light.
    void FinishLoad();

    SceneRecord record_;
    std::vector<ClsExtents> skinExtents_;
    SceneMeshArrays meshArrays_;
};
