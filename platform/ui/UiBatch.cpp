/*
 * Turns axis-aligned UI quads into a CPU list of triangles and hands that list to OpenGL as one
 * draw. quad() packs the colour, undoes mirroring and clips without a GL call, while flush()
 * builds the GL objects through initGl() on first need, uploads the atlas when its version
 * differs, draws and empties the list. Sprites and glyphs share one program and one texture, told
 * apart by the sign of each vertex's edge. When the context is lost, dropGl() must run before the
 * next flush(), or stale object names would be used.
 */
#include "platform/ui/UiBatch.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/GlProgram.h"
#include "platform/ui/UiAtlas.h"

namespace rp {

namespace {

// Only what GLES 3.0 also has, so a phone build need change the version line alone.
const char* kVertex = R"(#version 330 core
precision highp float;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aEdge;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vEdge;
void main() {
  vUv = aUv;
  vColor = aColor;
  vEdge = aEdge;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sprites are stored premultiplied; glyphs keep their distance in alpha. Output is premultiplied.
const char* kFragment = R"(#version 330 core
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vEdge;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (vEdge < 0.0) {
    fragColor = t * vec4(vColor.rgb * vColor.a, vColor.a);
  } else {
    float w = max(fwidth(t.a) * 0.7, 0.002);
    float a = smoothstep(vEdge - w, vEdge + w, t.a) * vColor.a;
    fragColor = vec4(vColor.rgb * a, a);
  }
}
)";

}  // namespace

// Clamping first keeps a channel inside its own byte: 1.5 packs as 255, -0.2 as 0, and 0.5 becomes
// 127.5, which lround takes to 128.
uint32_t packColor(glm::vec4 c) {
  auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// program_ is zero until a shader has linked and again after dropGl(), and then nothing is
// deleted: in a new context the old names could belong to other objects.
UiBatch::~UiBatch() {
  // Only delete when a context is still there to own them.
  if (program_ && glDeleteProgram) {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteTextures(1, &texture_);
  }
}

// With program_ at zero the next non-empty flush() goes through initGl() again, and clearing
// failed_ gives the new context its own attempt. Queued quads and the clip survive.
void UiBatch::dropGl() {
  program_ = vao_ = vbo_ = texture_ = 0;
  uploadedVersion_ = 0;
  vboCapacity_ = 0;
  failed_ = false;
}

// Copies the rectangle, so the pointer need not outlive the call. Quads already queued keep the
// cut they got in quad().
void UiBatch::setClip(const UiRect* clip) {
  if (clip) clip_ = *clip;
  else clip_.reset();
}

void UiBatch::quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, float edge) {
  uint32_t c = packColor(color);
  // Tested on the packed byte, so an alpha that rounds to 0 (below about 0.002) is dropped too.
  if ((c >> 24) == 0) return;  // fully transparent
  // Mirrored quads (negative scale) are turned the right way round first, uv with them.
  if (min.x > max.x) std::swap(min.x, max.x), std::swap(uvMin.x, uvMax.x);
  if (min.y > max.y) std::swap(min.y, max.y), std::swap(uvMin.y, uvMax.y);
  if (clip_) {
    // Cut geometry and uv alike; exact, since the quads are axis-aligned.
    glm::vec2 cmin = glm::max(min, clip_->min), cmax = glm::min(max, clip_->max());
    // Also guards the division in uvAt: a quad of zero width or height always ends here when a
    // clip is set.
    if (cmin.x >= cmax.x || cmin.y >= cmax.y) return;
    glm::vec2 size = max - min;
    auto uvAt = [&](glm::vec2 p) {
      glm::vec2 t = (p - min) / size;  // t.y = 0 at the bottom, where uvMax.y belongs
      return glm::vec2(uvMin.x + (uvMax.x - uvMin.x) * t.x, uvMax.y + (uvMin.y - uvMax.y) * t.y);
    };
    // Example: a quad over x 0..100, y 0..100 with uv 0..1, clipped to x 25..75, y 0..50, gets u
    // 0.25..0.75 and v 0.5..1, the lower half of the image.
    glm::vec2 bl = uvAt(cmin), tr = uvAt(cmax);
    // bl carries the left u and bottom v, tr the right u and top v; uvMin is the top-left corner,
    // so it takes one from each.
    uvMin = {bl.x, tr.y};
    uvMax = {tr.x, bl.y};
    // uvAt captures min by reference, so the corners may change only after both calls to it.
    min = cmin;
    max = cmax;
  }
  UiVertex tl{min.x, max.y, uvMin.x, uvMin.y, c, edge};
  UiVertex tr{max.x, max.y, uvMax.x, uvMin.y, c, edge};
  UiVertex bl{min.x, min.y, uvMin.x, uvMax.y, c, edge};
  UiVertex br{max.x, min.y, uvMax.x, uvMax.y, c, edge};
  // Two counter-clockwise triangles sharing the bl-tr diagonal. quadCount() relies on exactly six
  // vertices per quad.
  verts_.insert(verts_.end(), {bl, br, tr, bl, tr, tl});
}

// Runs its setup once per context. A failure leaves failed_ set, so later frames return at once
// instead of logging again, until dropGl() clears it.
bool UiBatch::initGl() {
  if (program_) return true;
  if (failed_) return false;
  failed_ = true;  // until everything below succeeds
  // GLEW's entry points are null pointers until it has loaded them; calling one would crash.
  if (!glCreateShader) {
    log("ui: no GL functions loaded; the UI is not drawn");
    return false;
  }
  std::string err;
  GLuint prog = linkProgram({kVertex}, {kFragment}, err);
  if (!prog) {
    log("ui: the UI shader cannot be built (" + err + ")");
    return false;
  }
  program_ = prog;
  uScreen_ = glGetUniformLocation(prog, "uScreen");
  uTex_ = glGetUniformLocation(prog, "uTex");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // glVertexAttribPointer records the buffer bound at that moment, so vbo_ has to be bound before
  // the attributes are described.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto stride = GLsizei(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE maps the bytes 0..255 to 0..1 for the shader's vec4.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, edge)));
  glBindVertexArray(0);

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Only mip level 0 is ever uploaded; the default minifying filter expects mipmaps and would
  // leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  failed_ = false;
  return true;
}

int UiBatch::flush(int screenW, int screenH) {
  // The order matters: an empty list or screen never reaches initGl(). Quads that cannot be drawn
  // are dropped, so they don't pile up over frames.
  if (verts_.empty() || screenW <= 0 || screenH <= 0 || !initGl()) {
    verts_.clear();
    return 0;
  }
  UiAtlas& atlas = UiAtlas::get();
  const auto& px = atlas.pixels();

  // Leave the GL state as the 3D pass had it.
  GLint prevProgram = 0, prevVao = 0, prevBuffer = 0, prevTexture = 0, prevActive = 0;
  GLint prevSrcRgb = 0, prevDstRgb = 0, prevSrcA = 0, prevDstA = 0;
  GLint prevViewport[4] = {};
  glGetIntegerv(GL_CURRENT_PROGRAM, &prevProgram);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &prevVao);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &prevBuffer);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &prevActive);
  // The texture binding is queried per unit, so unit 0 is selected before reading it, and the
  // caller's active unit is saved before that.
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTexture);
  glGetIntegerv(GL_BLEND_SRC_RGB, &prevSrcRgb);
  glGetIntegerv(GL_BLEND_DST_RGB, &prevDstRgb);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &prevSrcA);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &prevDstA);
  glGetIntegerv(GL_VIEWPORT, prevViewport);
  GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
            blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLboolean depthMask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

  glBindTexture(GL_TEXTURE_2D, texture_);
  if (uploadedVersion_ != atlas.version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width(), atlas.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    uploadedVersion_ = atlas.version();
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // The shader's output already has alpha multiplied in, hence GL_ONE: half-transparent white over
  // 0.2 gives 0.5 + 0.2 * 0.5 = 0.6.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, screenW, screenH);

  glUseProgram(program_);
  glUniform2f(uScreen_, float(screenW), float(screenH));
  glUniform1i(uTex_, 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = verts_.size() * sizeof(UiVertex);
  // At least doubles when it must grow: with 24-byte vertices 100 quads take 14400 bytes, and a
  // 101st raises the capacity to 28800.
  if (bytes > vboCapacity_) vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
  // Fresh storage each frame so the driver need not wait for last frame's draw.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), verts_.data());
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts_.size()));
  verts_.clear();

  glBindVertexArray(GLuint(prevVao));
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(prevBuffer));
  glUseProgram(GLuint(prevProgram));
  // Unit 0 must still be active here, as that is where prevTexture was read.
  glBindTexture(GL_TEXTURE_2D, GLuint(prevTexture));
  glActiveTexture(GLenum(prevActive));
  glBlendFuncSeparate(GLenum(prevSrcRgb), GLenum(prevDstRgb), GLenum(prevSrcA), GLenum(prevDstA));
  glViewport(prevViewport[0], prevViewport[1], prevViewport[2], prevViewport[3]);
  glDepthMask(depthMask);
  // Depth test, culling and scissor were switched off above and blending on, so each needs undoing
  // in one direction only.
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  return 1;
}

}  // namespace rp
