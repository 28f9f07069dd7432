#pragma once

namespace engine::shaders {

// Lit, instanced meshes: per-vertex position/normal/uv/colour, per-instance model matrix and colour.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, for the key light's shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// Solid white silhouettes for the outline mask.
extern const char* const kMaskFragment;
// Full-view triangle that rings the mask with the outline colour.
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
// Camera-facing particle quads, drawn with the plain fragment.
extern const char* const kParticleVertex;
// Texture times colour, nothing else: the particles, and every pass of a bare frame.
extern const char* const kPlainFragment;

}  // namespace engine::shaders
