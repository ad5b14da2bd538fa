#pragma once
// The D3DX utility object. Here the meshes, textures, fonts and math it
// stands for are free functions and classes of this layer; the object is
// made once at start-up, after the root object, and kept until the end, so
// that code asking whether the utilities were set up has its answer.
namespace platform {

class D3DX8 {
public:
    D3DX8() = default;
    D3DX8(const D3DX8&) = delete;
    D3DX8& operator=(const D3DX8&) = delete;
};

}  // namespace platform
