/*
 * Draws a DrawList with OpenGL: instance data is streamed into shared buffers, then background,
 * opaque meshes, blob shadows, water, other blended meshes and particles follow in that order.
 * init() must succeed first, as it builds the shader programs and creates the buffers; until then
 * render() only resets the stats. Meshes reach the GPU lazily through gpuMesh(), which uploads
 * again when the library reports another version. The mesh passes select a program with
 * setFrameUniforms(), then point a mesh's vertex array at a slice of the instance stream. The GL
 * context must be current for shutdown() too, which the destructor calls.
 */
#include "platform/render/Renderer.h"

#include "platform/render/GlProgram.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

namespace rp {
namespace {

// Shader bodies are written in the common subset of GLSL 3.30 core and GLSL ES 3.00.
const char* kHeader = "#version 330 core\nprecision highp float;\n";

// Per-instance inputs of every mesh shader: model matrix columns and colour.
const char* kInstanceInputs = R"(
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
)";

// The sign of the determinant matters for mirrored models: a scale of (-1, 1, 1) has the cofactor
// matrix diag(1, -1, -1), which would turn normals inward, and the factor -1 makes it diag(-1, 1,
// 1). The result is not unit length, so kLitFs normalises it.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
  mat4 M = mat4(iM0, iM1, iM2, iM3);
  vec4 w = M * vec4(aPos, 1.0);
  // Cofactor matrix = inverse transpose times the determinant: exact normals under any scale.
  vec3 a = iM0.xyz, b = iM1.xyz, c = iM2.xyz;
  float det = dot(a, cross(b, c));
  vNormal = mat3(cross(b, c), cross(c, a), cross(a, b)) * aNormal * (det < 0.0 ? -1.0 : 1.0);
  vWorld = w.xyz;
  vColor = aColor * iColor;
  gl_Position = uViewProj * w;
}
)";

// Also serves unlit batches, which return the vertex colour before any lighting. The wrapped term
// gives 0 at ndl = -0.45, about 0.31 at 0 and 1 at 1. The highlight is cut off where ndl is not
// positive, or it would show on the shaded side.
const char* kLitFs = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmb;
uniform vec3 uGroundAmb;
uniform vec3 uRimColor;
uniform vec3 uCamPos;
uniform float uUnlit;
out vec4 fragColor;
void main() {
  vec3 base = vColor.rgb;
  if (uUnlit > 0.5) { fragColor = vColor; return; }
  vec3 N = normalize(vNormal);
  vec3 V = normalize(uCamPos - vWorld);
  float ndl = dot(N, uToSun);
  // Wrapped diffuse keeps the shadow side soft instead of black.
  float diff = clamp((ndl + 0.45) / 1.45, 0.0, 1.0);
  vec3 amb = mix(uGroundAmb, uSkyAmb, N.y * 0.5 + 0.5);
  float rim = pow(1.0 - clamp(dot(N, V), 0.0, 1.0), 3.0);
  vec3 H = normalize(uToSun + V);
  float shine = pow(clamp(dot(N, H), 0.0, 1.0), 40.0) * (ndl > 0.0 ? 0.18 : 0.0);
  vec3 col = base * (amb + uSunColor * diff) + uRimColor * rim + vec3(shine);
  fragColor = vec4(col, vColor.a);
}
)";

// Wave phase comes from world xz, so neighbouring water meshes get the same lift at a shared
// point. The swells add up to at most 0.045 + 0.03 = 0.075 units. slope is the derivative of h by
// x and z, so a changed frequency or amplitude has to be changed in both lines.
const char* kWaterVs = R"(
layout(location = 0) in vec3 aPos;
uniform float uTime;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  mat4 M = mat4(iM0, iM1, iM2, iM3);
  vec4 w = M * vec4(aPos, 1.0);
  // Two crossing swells, small enough not to lift over the banks.
  float p1 = dot(w.xz, vec2(0.55, 0.32)) + uTime * 1.3;
  float p2 = dot(w.xz, vec2(-0.28, 0.71)) + uTime * 1.7;
  float h = 0.045 * sin(p1) + 0.03 * sin(p2);
  vec2 slope = 0.045 * cos(p1) * vec2(0.55, 0.32) + 0.03 * cos(p2) * vec2(-0.28, 0.71);
  w.y += h;
  vWorld = w.xyz;
  vNormal = normalize(vec3(-slope.x, 1.0, -slope.y));
  vColor = iColor;
  gl_Position = uViewProj * w;
}
)";

// noise() stays within 0 to 1, so n0 spans 0 to 1.5, and subtracting 0.75 centres it before it
// bends the crest lines. Sampling again at offset e in x and z gives the finite differences for
// the ripple normal. Subtracting uFlow * uTime makes the pattern travel along uFlow.
const char* kWaterFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uCamPos;
uniform vec3 uSkyTop;
uniform float uTime;
uniform vec2 uFlow;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
void main() {
  vec2 uv = vWorld.xz - uFlow * uTime;
  // Ripple normal from two scrolling noise layers.
  float e = 0.15;
  vec2 q = uv * 1.3;
  float n0 = noise(q) + 0.5 * noise(q * 2.3 + uTime * 0.4);
  float nx = noise(q + vec2(e, 0.0)) + 0.5 * noise((q + vec2(e, 0.0)) * 2.3 + uTime * 0.4);
  float nz = noise(q + vec2(0.0, e)) + 0.5 * noise((q + vec2(0.0, e)) * 2.3 + uTime * 0.4);
  vec3 N = normalize(vNormal + vec3(n0 - nx, 0.0, n0 - nz) * 1.6);
  vec3 V = normalize(uCamPos - vWorld);
  float fres = pow(1.0 - clamp(dot(N, V), 0.0, 1.0), 3.0);
  vec3 deep = vColor.rgb;
  vec3 shallow = mix(deep, vec3(0.55, 0.95, 1.0), 0.45);
  float band = noise(uv * 0.45 + vec2(uTime * 0.05, 0.0));
  vec3 col = mix(deep, shallow, smoothstep(0.3, 0.8, band));
  col = mix(col, uSkyTop * 1.05, fres * 0.55);
  // Bright crests: thin lines where a few crossing swells cancel out; no lattice, so no seams.
  vec2 cp = uv * 1.1;
  float s = sin(dot(cp, vec2(0.94, 0.34)) * 2.1 + uTime * 0.9) +
            sin(dot(cp, vec2(-0.50, 0.87)) * 2.7 - uTime * 1.1) +
            sin(dot(cp, vec2(0.17, -0.98)) * 1.7 + uTime * 0.7) + (n0 - 0.75) * 1.2;
  float crest = 1.0 - smoothstep(0.0, 0.22, abs(s));
  col += vec3(crest * 0.4);
  vec3 H = normalize(uToSun + V);
  col += uSunColor * pow(clamp(dot(N, H), 0.0, 1.0), 90.0) * 0.9;
  float alpha = clamp(mix(0.72, 0.92, fres) * vColor.a + crest * 0.1, 0.0, 1.0);
  fragColor = vec4(col, alpha);
}
)";

// Takes the shadow strength from iColor.a and ignores the rgb. A vertex at x = 0.5 gets vLocal.x =
// 1, the radius at which kShadowFs has faded to nothing.
const char* kShadowVs = R"(
layout(location = 0) in vec3 aPos;
out vec2 vLocal;
out float vStrength;
void main() {
  vLocal = aPos.xz * 2.0;
  vStrength = iColor.a;
  gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

// Full strength up to radius 0.3, half at 0.65 and zero from 1.0 outward, which turns a flat
// square into a round blob.
const char* kShadowFs = R"(
in vec2 vLocal;
in float vStrength;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float a = vStrength * (1.0 - smoothstep(0.3, 1.0, r));
  // A cool tint reads as shade on bright ground better than grey.
  fragColor = vec4(0.10, 0.14, 0.30, a);
}
)";

// Spreads the quad's corners along the camera's right and up axes so that it faces the view. With
// iPosSize.w = 2, a corner at x = 0.5 lies 1 unit to the right of the centre. This shader declares
// its own uViewProj and iColor, so kInstanceInputs must not be put in front of it.
const char* kParticleVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 8) in vec4 iPosSize;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
  vLocal = aPos.xy * 2.0;
  vColor = iColor;
  vec3 w = iPosSize.xyz + (uCamRight * aPos.x + uCamUp * aPos.y) * iPosSize.w;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

const char* kParticleFs = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float a = 1.0 - smoothstep(0.15, 1.0, r);
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Vertex indices 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), a triangle that contains the whole
// clip square. vT is 0 at the bottom edge of the screen and 1 at the top.
const char* kSkyVs = R"(
out float vT;
void main() {
  // One triangle covering the screen, made from the vertex index alone.
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vT = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(
in float vT;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uSkyBottom, uSkyTop, smoothstep(0.0, 1.0, vT)), 1.0);
}
)";

// Strides are the full struct sizes because the CPU arrays are copied into the buffers byte for
// byte.
constexpr size_t kInstanceStride = sizeof(Instance);
constexpr size_t kParticleStride = sizeof(ParticleInstance);

}  // namespace

Renderer::~Renderer() { shutdown(); }

// Links one program and caches its uniform locations. On failure p.id stays 0, which shutdown()
// skips, and error_ holds the program's name with the message.
bool Renderer::buildProgram(Program& p, const char* vs, const char* fs, const char* name, bool meshInstances) {
  std::string err;
  // kHeader has to come first, since GLSL wants #version ahead of all other code. kInstanceInputs
  // comes before vs because the mesh shaders use the inputs it declares.
  p.id = linkProgram({kHeader, meshInstances ? kInstanceInputs : "", vs}, {kHeader, fs}, err);
  if (!p.id) {
    error_ = std::string(name) + " " + err;
    return false;
  }
  // A uniform that the program lacks or does not use yields -1. One list of lookups can therefore
  // serve all five programs, as setFrameUniforms() skips negative locations.
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  p.toSun = glGetUniformLocation(p.id, "uToSun");
  p.sunColor = glGetUniformLocation(p.id, "uSunColor");
  p.skyAmb = glGetUniformLocation(p.id, "uSkyAmb");
  p.groundAmb = glGetUniformLocation(p.id, "uGroundAmb");
  p.rimColor = glGetUniformLocation(p.id, "uRimColor");
  p.camPos = glGetUniformLocation(p.id, "uCamPos");
  p.time = glGetUniformLocation(p.id, "uTime");
  p.flow = glGetUniformLocation(p.id, "uFlow");
  p.camRight = glGetUniformLocation(p.id, "uCamRight");
  p.camUp = glGetUniformLocation(p.id, "uCamUp");
  p.skyTop = glGetUniformLocation(p.id, "uSkyTop");
  p.skyBottom = glGetUniformLocation(p.id, "uSkyBottom");
  p.unlit = glGetUniformLocation(p.id, "uUnlit");
  return true;
}

bool Renderer::init(MeshLibrary& library) {
  shutdown();
  // Set before the first GL object is made: shutdown() returns at once while library_ is null and
  // would leave a half-built set behind. Only the pointer is kept, so the library must outlive its
  // use here.
  library_ = &library;
  error_.clear();
  // The chain stops at the first failure. shutdown() leaves error_ alone, so the message is still
  // there for the caller.
  if (!buildProgram(lit_, kLitVs, kLitFs, "lit", true) || !buildProgram(water_, kWaterVs, kWaterFs, "water", true) ||
      !buildProgram(shadow_, kShadowVs, kShadowFs, "shadow", true) ||
      !buildProgram(particle_, kParticleVs, kParticleFs, "particle", false) ||
      !buildProgram(sky_, kSkyVs, kSkyFs, "sky", false)) {
    shutdown();
    return false;
  }
  // Only names are made here; render() allocates the storage once it knows the sizes.
  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &particleVbo_);
  // A core profile context does not draw without a bound vertex array, even if the shader reads no
  // attributes, so the background needs this empty one.
  glGenVertexArrays(1, &emptyVao_);
  planeMesh_ = library.find("plane");
  quadMesh_ = library.find("quad");
  ready_ = true;
  return true;
}

// Does nothing before init() or on a second call, because library_ is null then. Names and
// capacities go back to zero so that init() can start afresh.
void Renderer::shutdown() {
  if (!library_) return;
  for (GpuMesh& g : gpu_) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
  }
  gpu_.clear();
  for (Program* p : {&lit_, &water_, &shadow_, &particle_, &sky_}) {
    if (p->id) glDeleteProgram(p->id);
    *p = Program{};
  }
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  instanceVbo_ = particleVbo_ = emptyVao_ = 0;
  instanceCapacity_ = particleCapacity_ = 0;
  library_ = nullptr;
  ready_ = false;
}

// Returns the GPU copy of a mesh, uploading it if it is new or out of date. The reference points
// into gpu_, and a later call with a higher id may move that vector's contents, so it must not be
// kept across calls.
Renderer::GpuMesh& Renderer::gpuMesh(MeshId id) {
  // Slots are indexed by id: asking for id 7 with 3 slots grows the vector to 8. The slots in
  // between stay empty, with vao 0, until their own mesh is asked for.
  if (gpu_.size() <= static_cast<size_t>(id)) gpu_.resize(static_cast<size_t>(id) + 1);
  GpuMesh& g = gpu_[static_cast<size_t>(id)];
  uint32_t version = library_->version(id);
  if (g.vao && g.version == version) return g;
  const MeshData& d = library_->data(id);
  // On a version change the GL names are kept and only the contents are replaced.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshVertex)), d.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  // The colour bytes are normalised, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  // The element buffer binding is stored in the vertex array, so this has to happen while g.vao is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
               d.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.indexCount = static_cast<int>(d.indices.size());
  g.version = version;
  return g;
}

// Points attributes 3 to 7 at a slice of the instance stream. GL 3.3 and ES 3.0 have no draw call
// with a base instance, so a batch's start is chosen by moving the pointers before its draw. The
// vertex array stays bound for that draw.
void Renderer::bindInstances(unsigned vao, size_t byteOffset) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // A mat4 attribute takes four vec4 slots, one per column, here at 0, 16, 32 and 48 bytes into
  // model.
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
    glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<void*>(byteOffset + offsetof(Instance, model) + sizeof(glm::vec4) * static_cast<size_t>(i)));
    // Divisor 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
  }
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                        reinterpret_cast<void*>(byteOffset + offsetof(Instance, color)));
  glVertexAttribDivisor(7, 1);
}

// Works like bindInstances() on the particle stream. Locations 8 and 9 keep clear of the mesh
// instance slots 3 to 7.
void Renderer::bindParticleInstances(unsigned vao, size_t byteOffset) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kParticleStride,
                        reinterpret_cast<void*>(byteOffset + offsetof(ParticleInstance, positionSize)));
  glVertexAttribDivisor(8, 1);
  glEnableVertexAttribArray(9);
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kParticleStride,
                        reinterpret_cast<void*>(byteOffset + offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(9, 1);
}

// Makes p the current program before loading values, because glUniform calls act on the current
// one. Callers can set per-batch uniforms straight afterwards.
void Renderer::setFrameUniforms(const Program& p, const FrameSettings& f, const glm::mat4& viewProj) {
  glUseProgram(p.id);
  // The shaders want the vector towards the sun, the reverse of the way light travels. A zero
  // sunDirection would turn into NaN here.
  glm::vec3 toSun = -glm::normalize(f.light.sunDirection);
  glm::vec3 sun = f.light.sunColor * f.light.sunIntensity;
  glm::vec3 rim = f.light.rimColor * f.light.rimStrength;
  glm::vec3 right = f.camera.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  glm::vec3 up = f.camera.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  if (p.toSun >= 0) glUniform3fv(p.toSun, 1, glm::value_ptr(toSun));
  if (p.sunColor >= 0) glUniform3fv(p.sunColor, 1, glm::value_ptr(sun));
  if (p.skyAmb >= 0) glUniform3fv(p.skyAmb, 1, glm::value_ptr(f.light.skyAmbient));
  if (p.groundAmb >= 0) glUniform3fv(p.groundAmb, 1, glm::value_ptr(f.light.groundAmbient));
  if (p.rimColor >= 0) glUniform3fv(p.rimColor, 1, glm::value_ptr(rim));
  if (p.camPos >= 0) glUniform3fv(p.camPos, 1, glm::value_ptr(f.camera.position));
  if (p.time >= 0) glUniform1f(p.time, f.time);
  if (p.flow >= 0) glUniform2fv(p.flow, 1, glm::value_ptr(f.waterFlow));
  if (p.camRight >= 0) glUniform3fv(p.camRight, 1, glm::value_ptr(right));
  if (p.camUp >= 0) glUniform3fv(p.camUp, 1, glm::value_ptr(up));
  if (p.skyTop >= 0) glUniform3fv(p.skyTop, 1, glm::value_ptr(f.skyTop));
  if (p.skyBottom >= 0) glUniform3fv(p.skyBottom, 1, glm::value_ptr(f.skyBottom));
  // Lit is the default; the lit_ loops in render() set this again for each batch.
  if (p.unlit >= 0) glUniform1f(p.unlit, 0.0f);
}

// b.first counts instances from instanceBase, not bytes. Empty meshes and empty batches are left
// out of the stats as well.
void Renderer::drawBatch(const Batch& b, size_t instanceBase) {
  GpuMesh& g = gpuMesh(b.mesh);
  if (g.indexCount == 0 || b.count == 0) return;
  bindInstances(g.vao, (instanceBase + b.first) * kInstanceStride);
  // The view flips handedness, so front faces wind clockwise on screen, unless the model mirrors too.
  glFrontFace(b.mirrored ? GL_CCW : GL_CW);
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
  ++stats_.drawCalls;
  ++stats_.batches;
  stats_.instances += static_cast<int>(b.count);
  // Widened before multiplying so that large counts do not overflow int: 36 indices and 500
  // instances add 12 * 500 = 6000.
  stats_.triangles += static_cast<int64_t>(g.indexCount / 3) * b.count;
}

void Renderer::render(const DrawList& list, const FrameSettings& frame) {
  // Reset ahead of the early return, so a skipped frame reports zeros and not the previous frame's
  // figures.
  stats_ = FrameStats{};
  if (!ready_ || frame.width <= 0 || frame.height <= 0) return;
  glViewport(0, 0, frame.width, frame.height);
  glm::mat4 viewProj =
      projectionMatrix(frame.camera, static_cast<float>(frame.width) / static_cast<float>(frame.height)) *
      viewMatrix(frame.camera);

  // Upload every mesh instance, then the shadows after them, in one stream.
  const auto& inst = list.instances();
  const auto& shadows = list.shadows();
  size_t total = inst.size() + shadows.size();
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Growth at least doubles: with room for 100, a need of 120 gives 200 and a need of 500 gives
  // 500. The capacity does not shrink until shutdown().
  if (total > instanceCapacity_) {
    instanceCapacity_ = std::max(total, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * kInstanceStride), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait on last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * kInstanceStride), nullptr, GL_STREAM_DRAW);
  }
  if (!inst.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(inst.size() * kInstanceStride), inst.data());
  // Shadows start right after the mesh instances. The shadow pass binds at the same offset, so the
  // two places must change together.
  if (!shadows.empty())
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(inst.size() * kInstanceStride),
                    static_cast<GLsizeiptr>(shadows.size() * kInstanceStride), shadows.data());

  // Background gradient; it also clears colour, so only depth needs clearing.
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // glClear obeys the depth mask; with writes off, the old depth values would remain.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // With the test off no depth is written either, so the background leaves the cleared depth as it
  // is.
  glDisable(GL_DEPTH_TEST);
  setFrameUniforms(sky_, frame, viewProj);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  ++stats_.triangles;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  const auto& batches = list.batches();
  // One cursor walks the batches through all passes, so the list must hold opaque batches first,
  // then water, then the rest. An opaque batch placed later would be drawn by the last loop,
  // blended and without depth writes.
  size_t i = 0;
  // Opaque pass.
  setFrameUniforms(lit_, frame, viewProj);
  for (; i < batches.size() && batches[i].pass == Pass::Opaque; ++i) {
    glUniform1f(lit_.unlit, batches[i].material == Material::Unlit ? 1.0f : 0.0f);
    drawBatch(batches[i], 0);
  }

  // Blob shadows: blended onto whatever opaque surface lies under them, never writing depth.
  glEnable(GL_BLEND);
  // The ZERO, ONE pair keeps the alpha already in the framebuffer, so translucent draws do not
  // lower the alpha that readPixels() returns.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  // Writes stay off until the end of the frame: later passes are hidden by opaque surfaces but not
  // by one another.
  glDepthMask(GL_FALSE);
  if (!shadows.empty() && planeMesh_ != kNoMesh) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the blobs towards the viewer in depth; without them they would flicker
    // against the ground they lie on.
    glPolygonOffset(-1.0f, -2.0f);
    glDisable(GL_CULL_FACE);
    setFrameUniforms(shadow_, frame, viewProj);
    GpuMesh& g = gpuMesh(planeMesh_);
    bindInstances(g.vao, inst.size() * kInstanceStride);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(shadows.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int64_t>(g.indexCount / 3) * static_cast<int64_t>(shadows.size());
    stats_.shadows = static_cast<int>(shadows.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
  }

  // Water, then other blended batches far to near.
  if (i < batches.size() && batches[i].pass == Pass::Water) {
    setFrameUniforms(water_, frame, viewProj);
    for (; i < batches.size() && batches[i].pass == Pass::Water; ++i) drawBatch(batches[i], 0);
  }
  if (i < batches.size()) {
    // Selected again because the shadow and water passes switch programs.
    setFrameUniforms(lit_, frame, viewProj);
    for (; i < batches.size(); ++i) {
      glUniform1f(lit_.unlit, batches[i].material == Material::Unlit ? 1.0f : 0.0f);
      drawBatch(batches[i], 0);
    }
  }

  // Particles: one instanced draw per system.
  const auto& particles = list.particles();
  if (!particles.empty() && quadMesh_ != kNoMesh) {
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Same growth rule as for instances. The glBufferData call below runs for every frame with
    // particles, so it also orphans the old storage.
    if (particles.size() > particleCapacity_) particleCapacity_ = std::max(particles.size(), particleCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * kParticleStride), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particles.size() * kParticleStride), particles.data());
    glDisable(GL_CULL_FACE);
    setFrameUniforms(particle_, frame, viewProj);
    // An upload in here changes the GL_ARRAY_BUFFER binding, so the particle data has to be
    // written before this call.
    GpuMesh& g = gpuMesh(quadMesh_);
    for (const ParticleBatch& pb : list.particleBatches()) {
      // Additive batches brighten what is behind them; the others cover it in proportion to their
      // alpha.
      if (pb.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      bindParticleInstances(g.vao, pb.first * kParticleStride);
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(pb.count));
      ++stats_.drawCalls;
      stats_.particles += static_cast<int>(pb.count);
      stats_.triangles += static_cast<int64_t>(g.indexCount / 3) * pb.count;
    }
  }

  // Hand over in the state 2D overlays expect.
  glBindVertexArray(0);
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // drawBatch() leaves the winding as its last batch needed it, so the GL default is restored.
  glFrontFace(GL_CCW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Returns an empty vector for a size that is not positive. In a double-buffered window it has to
// run before the swap, after which the back buffer's contents are undefined.
std::vector<uint8_t> Renderer::readPixels(int width, int height) const {
  std::vector<uint8_t> px;
  if (width <= 0 || height <= 0) return px;
  px.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Packs rows without padding, as the row size below assumes. The setting stays in force after
  // the call.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows run bottom to top; images run top to bottom.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends inwards: with height 5, rows 0 and 4, then 1 and 3, while row 2
  // stays put.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = px.data() + static_cast<size_t>(y) * row;
    uint8_t* b = px.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return px;
}

}  // namespace rp
