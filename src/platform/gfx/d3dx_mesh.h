#pragma once
// Meshes as the texture library made them: a vertex buffer in one vertex
// format, a 16-bit index buffer of three indices per face and one attribute
// (subset number) per face, drawn one subset at a time. The callers fill
// the three buffers between Lock and Unlock, may work out which faces
// share edges and reorder the mesh for drawing, and draw subset by subset.
// The device draws from memory, so each subset is drawn as one triangle
// list built from the buffers when they last changed.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Direct3DDevice;

// Options of D3DXCreateMeshFVF (the callers pass 544: managed buffers).
constexpr int32_t D3DXMESH_32BIT = 0x001;
constexpr int32_t D3DXMESH_MANAGED = 0x220;
// OptimizeInplace flags.
constexpr int32_t D3DXMESHOPT_COMPACT = 0x01000000;
constexpr int32_t D3DXMESHOPT_ATTRSORT = 0x02000000;
constexpr int32_t D3DXMESHOPT_VERTEXCACHE = 0x04000000;
constexpr int32_t D3DXMESHOPT_STRIPREORDER = 0x08000000;
// A face edge with no neighbour.
constexpr uint32_t kNoAdjacentFace = 0xFFFFFFFF;

// One subset's faces and the vertices they use, after an attribute sort.
struct D3DXAttributeRange {
    uint32_t AttribId = 0;
    uint32_t FaceStart = 0, FaceCount = 0;
    uint32_t VertexStart = 0, VertexCount = 0;
};

class D3DXMesh {
public:
    // Throws D3DERR_INVALIDCALL (ProgramError) for 0 faces or vertices, a
    // vertex count beyond 16-bit indices, 32-bit indices, or a format
    // without a position.
    D3DXMesh(Direct3DDevice& device, int32_t faces, int32_t vertices, int32_t options, int32_t fvf);

    int32_t GetNumFaces() const { return faces_; }
    int32_t GetNumVertices() const { return vertices_; }
    int32_t GetFVF() const { return fvf_; }
    int32_t GetOptions() const { return options_; }
    int32_t GetNumBytesPerVertex() const { return stride_; }

    // The buffers, to be written between Lock and Unlock: vertex records of
    // the mesh's format, three 16-bit indices per face, one attribute per
    // face. Unlocking any of them makes the next draw read them again.
    uint8_t* LockVertexBuffer(int32_t flags = 0);
    void UnlockVertexBuffer();
    uint16_t* LockIndexBuffer(int32_t flags = 0);
    void UnlockIndexBuffer();
    uint32_t* LockAttributeBuffer(int32_t flags = 0);
    void UnlockAttributeBuffer();

    // For each face and each of its edges (corner 0-1, 1-2, 2-0), the other
    // face sharing that edge, or kNoAdjacentFace. Vertices whose positions
    // lie within epsilon of each other in every coordinate count as one.
    std::vector<uint32_t> GenerateAdjacency(float epsilon) const;
    // Reorders the mesh for drawing. COMPACT drops vertices no face uses;
    // ATTRSORT groups the faces by attribute (keeping their order within a
    // subset) and builds the attribute table; VERTEXCACHE and STRIPREORDER
    // number the vertices in the order the faces first use them. The
    // adjacency (when given) follows the faces; faceRemap and vertexRemap
    // (when given) receive, for each new face and vertex, the old number.
    void OptimizeInplace(int32_t flags, const std::vector<uint32_t>* adjacencyIn,
                         std::vector<uint32_t>* adjacencyOut = nullptr,
                         std::vector<uint32_t>* faceRemap = nullptr,
                         std::vector<uint32_t>* vertexRemap = nullptr);
    // The attribute table (empty before an attribute sort).
    const std::vector<D3DXAttributeRange>& GetAttributeTable() const { return table_; }

    // Draws the faces of subset attribId with the device's current states,
    // material, texture and transforms. Nothing for a subset with no faces.
    void DrawSubset(uint32_t attribId);

private:
    void BuildDrawLists();

    Direct3DDevice& device_;
    int32_t faces_, vertices_, options_, fvf_, stride_;
    std::vector<uint8_t> vertexData_;
    std::vector<uint16_t> indices_;
    std::vector<uint32_t> attributes_;
    std::vector<D3DXAttributeRange> table_;
    // Per subset, the vertex records of its faces in face order.
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> drawLists_;
    bool drawListsValid_ = false;
};

// A new mesh with every buffer zeroed.
std::shared_ptr<D3DXMesh> D3DXCreateMeshFVF(int32_t faces, int32_t vertices, int32_t options,
                                            int32_t fvf, Direct3DDevice& device);

}  // namespace platform
