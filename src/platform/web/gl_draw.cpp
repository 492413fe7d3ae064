/*
 * Turns a render list into WebGL draw calls. init builds the shader program, a fixed index buffer
 * and the vertex layout once; each draw then clears the bars and the design area, transforms quads
 * to clip space on the CPU and gathers vertices until the texture changes or the batch is full,
 * when flush sends them. Drawing relies on state init leaves in the context, such as the attribute
 * pointers and blending, which draw does not set again.
 */
#include "platform/web/gl_draw.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>

#include "platform/base/letterbox.h"
#include "platform/render/render_list.h"
#include "platform/scene/parts/ui_element.h"
#include "platform/web/texture_atlas.h"

namespace rt {

namespace {

// One draw call at most this many quads: 16-bit indices reach 65536 vertices.
constexpr int kMaxQuads = 16384;

// Positions arrive already in clip space, so there is no matrix uniform and items with different
// transforms can share one batch.
const char* kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
varying highp vec2 vUv;
varying lowp vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// Atlas pages are 2048 texels wide: texture coordinates need high precision where the GPU has it.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
varying highp vec2 vUv;
varying lowp vec4 vColor;
void main() {
  gl_FragColor = texture2D(uTexture, vUv) * vColor;
}
)";

// Returns 0 with the log in `error` when compilation fails; GL gives no shader the name 0, so
// callers can test for it.
unsigned compile(GLenum kind, const char* source, std::string& error) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Adding a half makes the truncating cast round to nearest: 0.5 gives 128, and 1.0 gives 255.5,
// cut to 255.
uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Unit-quad corners and where each samples the image: the image's top row is at y = +0.5,
// since the quad is y up and images are stored top row first.
constexpr Vec2 kCorners[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};

}  // namespace

// Names still 0, before init or after forgetContext, are skipped.
GlDraw::~GlDraw() {
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool GlDraw::init(std::string& error) {
  const unsigned vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  const unsigned fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Locations take effect only at linking, so they are bound before it; they match the attribute
  // numbers used below.
  glBindAttribLocation(program_, 0, "aPos");
  glBindAttribLocation(program_, 1, "aUv");
  glBindAttribLocation(program_, 2, "aColor");
  glLinkProgram(program_);
  // The program keeps attached shaders alive; these calls only mark them to go with it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    return false;
  }
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

  std::vector<uint16_t> indices(kMaxQuads * 6);
  // Each quad is corners 0-1-2 and 0-2-3: quad 1 gets 4, 5, 6, 4, 6, 7. The last quad, 16383, ends
  // at vertex 65535, the largest 16-bit index.
  for (int q = 0; q < kMaxQuads; ++q) {
    const uint16_t v = static_cast<uint16_t>(q * 4);
    const uint16_t quad[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                              v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)};
    std::copy(quad, quad + 6, indices.begin() + q * 6);
  }
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  // The offsets follow Vertex: position at 0, texture coordinates at 8, colour bytes at 16. Each
  // pointer remembers the buffer bound now, so vbo_ must be bound first.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  vertices_.reserve(4096);
  return true;
}

void GlDraw::drawBars(int drawableW, int drawableH) {
  glViewport(0, 0, drawableW, drawableH);
  // glClear obeys the scissor box, which would leave the bars uncleared.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(kLetterboxBarColor.r, kLetterboxBarColor.g, kLetterboxBarColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Draws with whatever texture is bound, so it must run before another is bound.
void GlDraw::flush() {
  if (vertices_.empty()) return;
  // Orphaning the buffer each time lets the driver hand us fresh memory instead of waiting
  // for the GPU to finish with the last batch.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  vertices_.clear();
  ++batches_;
}

void GlDraw::draw(const RenderList& list, const TextureAtlas& atlas, const Letterbox& box, int drawableW,
                  int drawableH) {
  // Reset before the early return below, so the counts never come from an older frame.
  quads_ = batches_ = 0;
  drawBars(drawableW, drawableH);
  const ViewportRect& vp = box.viewport();
  if (vp.w <= 0 || vp.h <= 0) return;

  // GL counts rows from the bottom.
  glEnable(GL_SCISSOR_TEST);
  // With a drawable 1000 high, a viewport at y 100 and 700 high starts 200 from the bottom.
  glScissor(vp.x, drawableH - vp.y - vp.h, vp.w, vp.h);
  // The screen is opaque whatever alpha the scene's camera colour has.
  glClearColor(list.clear.r, list.clear.g, list.clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  glUseProgram(program_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  // The atlas binds textures of its own between frames, so the first item must bind its page
  // afresh.
  boundTexture_ = 0;

  // Design pixels (origin top-left, y down) -> drawable pixels -> clip space.
  const float sx = vp.w / kDesignWidth, sy = vp.h / kDesignHeight;
  const Affine designToPixels{sx, 0, 0, sy, static_cast<float>(vp.x), static_cast<float>(vp.y)};
  const Affine pixelsToClip{2.0f / drawableW, 0, 0, -2.0f / drawableH, -1, 1};
  const Affine designToClip = pixelsToClip * designToPixels;
  // World: 1080 design pixels are 2 * cameraSize world units, y up, centred on the camera.
  const float k = list.cameraSize > 0 ? (kDesignHeight / 2) / list.cameraSize : 0;
  // With cameraSize 5, k is 108: a point one unit above the camera lands at design y 540 - 108 =
  // 432. A size of zero or less collapses world quads to nothing.
  const Affine worldToDesign{k, 0, 0, -k, kDesignWidth / 2 - list.cameraPos.x * k,
                             kDesignHeight / 2 + list.cameraPos.y * k};
  // UI: design pixels with the origin at the centre, y up.
  const Affine uiToDesign{1, 0, 0, -1, kDesignWidth / 2, kDesignHeight / 2};

  auto drawItems = [&](const std::vector<DrawItem>& items, const Affine& toClip) {
    for (const DrawItem& item : items) {
      // Tested before the atlas lookup, so an invisible item does not ask for a lazy image.
      if (item.color.a <= 0) continue;
      // A negative image index means plain colour, drawn from the white block; an image not loaded
      // yet gives null and is skipped this frame.
      const TextureAtlas::Region* r = item.image >= 0 ? atlas.region(item.image) : &atlas.white();
      if (!r) continue;
      if (r->texture != boundTexture_ || vertices_.size() >= kMaxQuads * 4) {
        flush();
        glBindTexture(GL_TEXTURE_2D, r->texture);
        boundTexture_ = r->texture;
      }
      const Affine m = toClip * item.xf;
      const float a = std::clamp(item.color.a, 0.0f, 1.0f);
      // Colour is multiplied by alpha to suit the GL_ONE blend: red 0.8 at alpha 0.5 becomes 0.4,
      // stored as 102.
      const uint8_t cr = channel(item.color.r * a), cg = channel(item.color.g * a), cb = channel(item.color.b * a),
                    ca = channel(a);
      // Same order as kCorners: top left, top right, bottom right, bottom left.
      const float us[4] = {r->u0, r->u1, r->u1, r->u0};
      const float vs[4] = {r->v0, r->v0, r->v1, r->v1};
      for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(kCorners[i]);
        vertices_.push_back({p.x, p.y, us[i], vs[i], cr, cg, cb, ca});
      }
      ++quads_;
    }
  };
  drawItems(list.world, designToClip * worldToDesign);
  drawItems(list.ui, designToClip * uiToDesign);
  // No later texture change sends the last batch, so it goes out here.
  flush();
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace rt
