/*
 * Keeps an indexed triangle mesh in memory and draws the faces of one attribute id at a time.
 * Callers fill the vertex, index and attribute buffers between Lock and Unlock; GenerateAdjacency
 * finds neighbouring faces by position, and OptimizeInplace can carry that adjacency along while
 * it reorders faces and vertices. DrawSubset draws from flat per-attribute vertex lists, rebuilt
 * on the first draw after they become stale. Unlocking a buffer or optimising marks them stale, so
 * a write made after Unlock does not show until the next one.
 */
#include "platform/gfx/d3dx_mesh.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/gfx/device_errors.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/render_states.h"
#include "platform/gfx/vertex_formats.h"
#include "platform/system/program_error.h"

namespace platform {

namespace {

// Raises an error and does not return, so code after a failed check can rely on the condition.
[[noreturn]] void MeshInvalidCall(const char* what) {
    RaiseError(QStringLiteral("Invalid call: %1").arg(QLatin1String(what)), D3DERR_INVALIDCALL);
}

// The representative of x's group (path halving).
uint32_t Find(std::vector<uint32_t>& parent, uint32_t x) {
    while (parent[x] != x) {
        // Each step hooks x to its grandparent, which shortens later walks: in the chain 3 -> 2 ->
        // 1 -> 0, finding 3 hooks 3 to 1, then reaches 0.
        parent[x] = parent[parent[x]];
        x = parent[x];
    }
    return x;
}

}  // namespace

D3DXMesh::D3DXMesh(Direct3DDevice& device, int32_t faces, int32_t vertices, int32_t options,
                   int32_t fvf)
    : device_(device),
      faces_(faces),
      vertices_(vertices),
      options_(options),
      fvf_(fvf),
      stride_(LayoutOf(fvf).stride) {
    // Indices are 16 bits wide, so 65535 is the highest vertex they can name; 32-bit meshes are
    // refused for the same reason. The position must be three floats, which GenerateAdjacency
    // reads as x, y and z.
    if (faces <= 0 || vertices <= 0 || vertices > 65536 || (options & D3DXMESH_32BIT) ||
        LayoutOf(fvf).positionCount != 3) {
        MeshInvalidCall("D3DXCreateMeshFVF");
    }
    vertexData_.assign(static_cast<size_t>(vertices) * static_cast<size_t>(stride_), 0);
    indices_.assign(static_cast<size_t>(faces) * 3, 0);
    attributes_.assign(static_cast<size_t>(faces), 0);
}

// The locked pointers lead straight into the vectors, so they hold only until OptimizeInplace
// replaces that storage.
uint8_t* D3DXMesh::LockVertexBuffer(int32_t /*flags*/) { return vertexData_.data(); }
void D3DXMesh::UnlockVertexBuffer() { drawListsValid_ = false; }
uint16_t* D3DXMesh::LockIndexBuffer(int32_t /*flags*/) { return indices_.data(); }
void D3DXMesh::UnlockIndexBuffer() { drawListsValid_ = false; }
uint32_t* D3DXMesh::LockAttributeBuffer(int32_t /*flags*/) { return attributes_.data(); }
void D3DXMesh::UnlockAttributeBuffer() {
    drawListsValid_ = false;
    table_.clear();  // the attributes may no longer be sorted
}

// Entry f * 3 + e of the result is the face across the edge from corner e to the next corner of
// face f, or kNoAdjacentFace. Vertices are matched by position, so faces whose shared corners are
// stored twice still count as neighbours.
std::vector<uint32_t> D3DXMesh::GenerateAdjacency(float epsilon) const {
    const uint32_t n = static_cast<uint32_t>(vertices_);
    auto position = [this](uint32_t v, int axis) {
        float p;
        // The position lies at the start of each record; copying the bytes avoids reading a float
        // through a byte pointer.
        std::memcpy(&p, vertexData_.data() + static_cast<size_t>(v) * stride_ + axis * 4, 4);
        return p;
    };
    // Vertices within epsilon of each other become one group: sweep along x.
    std::vector<uint32_t> parent(n);
    std::iota(parent.begin(), parent.end(), 0u);
    std::vector<uint32_t> byX(n);
    std::iota(byX.begin(), byX.end(), 0u);
    // Sorted by x, the inner loop below can stop at the first vertex more than epsilon away: with
    // epsilon 0.1 and x values 0, 0.05 and 0.3, the first vertex is compared only with the second.
    std::stable_sort(byX.begin(), byX.end(),
                     [&](uint32_t a, uint32_t b) { return position(a, 0) < position(b, 0); });
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t a = byX[i];
        for (uint32_t j = i + 1; j < n && position(byX[j], 0) - position(a, 0) <= epsilon; ++j) {
            const uint32_t b = byX[j];
            if (std::fabs(position(a, 1) - position(b, 1)) <= epsilon &&
                std::fabs(position(a, 2) - position(b, 2)) <= epsilon) {
                // Groups chain: if A is near B and B near C, all three join even when A and C are
                // further apart than epsilon.
                parent[Find(parent, a)] = Find(parent, b);
            }
        }
    }
    // Faces meet where their edges join the same two groups.
    std::vector<uint32_t> adjacency(static_cast<size_t>(faces_) * 3, kNoAdjacentFace);
    QHash<quint64, std::vector<uint32_t>> edges;  // face * 3 + edge, by the two groups
    for (uint32_t f = 0; f < static_cast<uint32_t>(faces_); ++f) {
        for (uint32_t e = 0; e < 3; ++e) {
            uint32_t a = Find(parent, indices_[f * 3 + e]);
            uint32_t b = Find(parent, indices_[f * 3 + (e + 1) % 3]);
            // An edge whose ends fell into one group has no length left to share.
            if (a == b) continue;
            // The smaller group goes first so that both directions of an edge give the same key;
            // neighbours with the same winding run along it in opposite directions.
            if (a > b) std::swap(a, b);
            edges[(static_cast<quint64>(a) << 32) | b].push_back(f * 3 + e);
        }
    }
    for (const std::vector<uint32_t>& sharing : edges) {
        // Faces on an edge are paired in face order, and an odd one out keeps no neighbour.
        // Entries 4 and 9 are face 1 edge 1 and face 3 edge 0, so adjacency[4] = 3 and
        // adjacency[9] = 1.
        for (size_t k = 0; k + 1 < sharing.size(); k += 2) {
            adjacency[sharing[k]] = sharing[k + 1] / 3;
            adjacency[sharing[k + 1]] = sharing[k] / 3;
        }
    }
    return adjacency;
}

void D3DXMesh::OptimizeInplace(int32_t flags, const std::vector<uint32_t>* adjacencyIn,
                               std::vector<uint32_t>* adjacencyOut,
                               std::vector<uint32_t>* faceRemap,
                               std::vector<uint32_t>* vertexRemap) {
    const uint32_t faceCount = static_cast<uint32_t>(faces_);
    if (adjacencyIn && adjacencyIn->size() != static_cast<size_t>(faceCount) * 3) {
        MeshInvalidCall("OptimizeInplace adjacency");
    }
    // Checked before anything is changed, because the indices are used below to address per-vertex
    // arrays.
    for (uint16_t i : indices_) {
        if (i >= vertices_) MeshInvalidCall("OptimizeInplace index");
    }

    // New face f is old face faceOrder[f].
    std::vector<uint32_t> faceOrder(faceCount);
    std::iota(faceOrder.begin(), faceOrder.end(), 0u);
    if (flags & D3DXMESHOPT_ATTRSORT) {
        // Stable, so faces with the same attribute keep their relative order.
        std::stable_sort(faceOrder.begin(), faceOrder.end(),
                         [this](uint32_t a, uint32_t b) { return attributes_[a] < attributes_[b]; });
    }

    // New vertex v is old vertex vertexOrder[v].
    const bool byFirstUse = flags & (D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER);
    const bool compact = flags & (D3DXMESHOPT_COMPACT | D3DXMESHOPT_VERTEXCACHE |
                                  D3DXMESHOPT_STRIPREORDER);
    std::vector<bool> used(static_cast<size_t>(vertices_), false);
    for (uint16_t i : indices_) used[i] = true;
    std::vector<uint32_t> vertexOrder;
    std::vector<bool> placed(static_cast<size_t>(vertices_), false);
    if (byFirstUse) {
        // Numbers vertices as the new face order meets them: faces (5, 2, 7) and (2, 7, 1) give
        // the order 5, 2, 7, 1.
        for (uint32_t f : faceOrder) {
            for (int k = 0; k < 3; ++k) {
                const uint16_t v = indices_[f * 3 + k];
                if (!placed[v]) {
                    placed[v] = true;
                    vertexOrder.push_back(v);
                }
            }
        }
    }
    // Adds what is left in its old order; unused vertices survive only when compact is off.
    for (uint32_t v = 0; v < static_cast<uint32_t>(vertices_); ++v) {
        if (!placed[v] && (used[v] || !compact)) vertexOrder.push_back(v);
    }
    // Dropped vertices keep the entry 0, which is never read because no index names them.
    std::vector<uint32_t> newVertexOf(static_cast<size_t>(vertices_), 0);
    for (uint32_t v = 0; v < vertexOrder.size(); ++v) newVertexOf[vertexOrder[v]] = v;

    std::vector<uint8_t> vertexData(vertexOrder.size() * static_cast<size_t>(stride_));
    for (size_t v = 0; v < vertexOrder.size(); ++v) {
        std::memcpy(vertexData.data() + v * stride_, vertexData_.data() + vertexOrder[v] * stride_,
                    static_cast<size_t>(stride_));
    }
    std::vector<uint16_t> indices(indices_.size());
    std::vector<uint32_t> attributes(attributes_.size());
    std::vector<uint32_t> newFaceOf(faceCount);
    for (uint32_t f = 0; f < faceCount; ++f) {
        const uint32_t old = faceOrder[f];
        newFaceOf[old] = f;
        attributes[f] = attributes_[old];
        for (int k = 0; k < 3; ++k) {
            indices[f * 3 + k] = static_cast<uint16_t>(newVertexOf[indices_[old * 3 + k]]);
        }
    }
    if (adjacencyOut) {
        std::vector<uint32_t> adjacency(static_cast<size_t>(faceCount) * 3, kNoAdjacentFace);
        if (adjacencyIn) {
            for (uint32_t f = 0; f < faceCount; ++f) {
                for (int k = 0; k < 3; ++k) {
                    const uint32_t a = (*adjacencyIn)[faceOrder[f] * 3 + k];
                    // Two renumberings meet here: the entry is fetched by old face, and the
                    // neighbour it names is turned into its new number. Values outside the mesh
                    // become kNoAdjacentFace.
                    adjacency[f * 3 + k] = a < faceCount ? newFaceOf[a] : kNoAdjacentFace;
                }
            }
        }
        *adjacencyOut = std::move(adjacency);
    }
    if (faceRemap) *faceRemap = faceOrder;
    if (vertexRemap) *vertexRemap = vertexOrder;

    // The mesh changes only from here on, after the new arrays have been built from the old ones.
    vertexData_ = std::move(vertexData);
    indices_ = std::move(indices);
    attributes_ = std::move(attributes);
    vertices_ = static_cast<int32_t>(vertexOrder.size());
    drawListsValid_ = false;

    table_.clear();
    if (flags & D3DXMESHOPT_ATTRSORT) {
        // Sorting made each attribute one unbroken run, so a new range starts where the id
        // changes: attributes 0, 0, 1 give ranges of two faces and one.
        for (uint32_t f = 0; f < faceCount; ++f) {
            if (table_.empty() || table_.back().AttribId != attributes_[f]) {
                table_.push_back({attributes_[f], f, 0, 0, 0});
            }
            table_.back().FaceCount++;
        }
        for (D3DXAttributeRange& range : table_) {
            uint32_t low = UINT32_MAX, high = 0;
            for (uint32_t i = range.FaceStart * 3; i < (range.FaceStart + range.FaceCount) * 3; ++i) {
                low = std::min<uint32_t>(low, indices_[i]);
                high = std::max<uint32_t>(high, indices_[i]);
            }
            range.VertexStart = low;
            // The span from lowest to highest index, gaps included: indices 4, 6 and 9 give start
            // 4 and count 6.
            range.VertexCount = high - low + 1;
        }
    }
}

// Copies each face's three vertex records into its attribute's list, so drawing needs no indices.
// The valid flag is set last: a bad index raises an error and leaves the lists marked stale.
void D3DXMesh::BuildDrawLists() {
    drawLists_.clear();
    for (uint32_t f = 0; f < static_cast<uint32_t>(faces_); ++f) {
        const uint32_t id = attributes_[f];
        auto list = std::find_if(drawLists_.begin(), drawLists_.end(),
                                 [id](const auto& l) { return l.first == id; });
        if (list == drawLists_.end()) {
            drawLists_.push_back({id, {}});
            list = std::prev(drawLists_.end());
        }
        for (int k = 0; k < 3; ++k) {
            const uint16_t v = indices_[f * 3 + k];
            if (v >= vertices_) MeshInvalidCall("DrawSubset index");
            const uint8_t* record = vertexData_.data() + static_cast<size_t>(v) * stride_;
            list->second.insert(list->second.end(), record, record + stride_);
        }
    }
    drawListsValid_ = true;
}

// An id that no face carries draws nothing.
void D3DXMesh::DrawSubset(uint32_t attribId) {
    if (!drawListsValid_) BuildDrawLists();
    for (const auto& [id, records] : drawLists_) {
        if (id != attribId || records.empty()) continue;
        // Three records make a triangle: 192 bytes at a stride of 32 are 6 records, so 2
        // triangles.
        const int32_t count = static_cast<int32_t>(records.size() / (static_cast<size_t>(stride_) * 3));
        device_.SetVertexShader(fvf_);
        device_.DrawPrimitiveUP(D3DPT_TRIANGLELIST, count, records.data(), stride_);
    }
}

std::shared_ptr<D3DXMesh> D3DXCreateMeshFVF(int32_t faces, int32_t vertices, int32_t options,
                                            int32_t fvf, Direct3DDevice& device) {
    // Bad sizes or formats raise an error in the constructor, so a returned mesh is never null.
    return std::make_shared<D3DXMesh>(device, faces, vertices, options, fvf);
}

}  // namespace platform
