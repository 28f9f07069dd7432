/*
 * Holds the GLSL sources for drawing lit meshes, depth, a mask, its outline and particles. A
 * vertex stage fits a fragment stage when the values passed between them agree by name:
 * kPlainFragment reads vUV and vColor, which both kMeshVertex and kParticleVertex write. None of
 * the strings has a #version line, so one must be put in front before compiling, and an ALPHA_CUT
 * define for kMeshFragment must come after it.
 */
#include "engine/render/RenderShaders.h"

namespace engine::shaders {

// A mat4 attribute takes four slots, so the instance matrix comes as columns in locations 4 to 7
// and the colour in 8. The vertex array setup must use the same numbers, and kDepthVertex shares
// those it needs.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vLightClip;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Uniform-ish scales only, so the model's upper 3x3 is good enough for normals.
  vNormal = mat3(model) * aNormal;
  vUV = aUV;
  vColor = aColor * iColor;
  vLightClip = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// For lit surfaces, lit runs from 1 - uShadowStrength to 1: at strength 0.6 a fully shadowed pixel
// gets 0.4 of the direct light and 0.88 of the ambient. Points outside the shadow map count as
// unshadowed. The bias grows from 0.0008 facing the light to 0.0025 edge-on, against
// self-shadowing. Decal mode adds the texture's colour unscaled, so it expects colour already
// multiplied by alpha.
const char* const kMeshFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vLightClip;
uniform sampler2D uTex;
uniform highp sampler2DShadow uShadowMap;
uniform int uHasTex;
uniform int uTexMode;      // 0 multiply, 1 decal
uniform int uUnlit;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform float uSpecular;
uniform float uShininess;
uniform vec4 uEmission;
uniform float uAlphaCut;
out vec4 fragColor;

float ShadowAt(vec3 n, vec3 l) {
  vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
  if (p.z > 1.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return 1.0;
  float bias = max(0.0025 * (1.0 - dot(n, l)), 0.0008);
  float ref = p.z - bias;
  // One tap: the map's linear compare filter already blends four texels, softly enough for
  // toy shadows, and software GL pays per tap.
  return texture(uShadowMap, vec3(p.xy, ref));
}

void main() {
  vec4 base = vColor;
  if (uHasTex == 1) {
    vec4 t = texture(uTex, vUV);
    if (uTexMode == 0) base *= t;
    else base.rgb = base.rgb * (1.0 - t.a) + t.rgb;
  }
#ifdef ALPHA_CUT
  if (base.a < uAlphaCut) discard;
#endif
  if (uUnlit == 1) {
    fragColor = vec4(base.rgb + uEmission.rgb, base.a);
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -uLightDir;  // normalised on the CPU
  vec3 v = normalize(uCameraPos - vWorld);
  float nl = dot(n, l);
  float diffuse = max(nl, 0.0);
  float lit = 1.0;
  if (uShadowOn == 1 && diffuse > 0.0) lit = ShadowAt(n, l);
  lit = mix(1.0 - uShadowStrength, 1.0, lit);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  // Software GL pays per pixel for every pow: the highlight only where it can show, the rim's
  // cube as products.
  float spec = 0.0;
  if (nl >= 0.0 && uSpecular > 0.0) spec = uSpecular * pow(max(dot(n, normalize(l + v)), 0.0), uShininess);
  float edge = 1.0 - max(dot(n, v), 0.0);
  float rim = edge * edge * edge * 0.12;
  vec3 color = base.rgb * (ambient * mix(0.8, 1.0, lit) + uLightColor * diffuse * lit)
             + uLightColor * spec * lit + vec3(rim) + uEmission.rgb;
  fragColor = vec4(color, base.a);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uViewProj * model * vec4(aPosition, 1.0);
}
)";

const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Covered pixels get red = 1, above the 0.5 that kOutlineFragment tests for.
const char* const kMaskFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex attributes, just a draw of three vertices: IDs 0, 1 and 2 give p = (0, 0), (2,
// 0) and (0, 2), so clip corners (-1, -1), (3, -1) and (-1, 3), and vUV runs 0 to 1 across the
// view.
const char* const kOutlineVertex = R"(
out vec2 vUV;
void main() {
  // One triangle that covers the view.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pixels inside the mask are discarded, so the outline lies around the shape and not over it. The
// angle step is 30 degrees; with uRadius 4 and uTexel one mask texel, the taps lie 4 and 2 texels
// out. The strongest tap scales the alpha.
const char* const kOutlineFragment = R"(
precision highp float;
in vec2 vUV;
uniform sampler2D uMask;
uniform vec2 uTexel;
uniform float uRadius;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  if (texture(uMask, vUV).r > 0.5) discard;
  float best = 0.0;
  // Two rings of twelve taps find mask pixels within the outline's radius.
  for (int i = 0; i < 12; ++i) {
    float a = float(i) * 0.5235988;
    vec2 d = vec2(cos(a), sin(a)) * uTexel;
    best = max(best, texture(uMask, vUV + d * uRadius).r);
    best = max(best, texture(uMask, vUV + d * uRadius * 0.5).r);
  }
  if (best <= 0.0) discard;
  fragColor = vec4(uColor.rgb, uColor.a * best);
}
)";

// There is no model matrix, so positions must already be in world space.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Samples without a has-texture switch, so a texture must be bound for untextured draws as well.
const char* const kPlainFragment = R"(
precision highp float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

}  // namespace engine::shaders
