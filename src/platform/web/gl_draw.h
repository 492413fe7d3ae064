// Drawing a render list with WebGL (2, or 1 where 2 is missing; the shaders are the subset
// both speak): textured quads from the atlas pages, batched per page, premultiplied alpha.
#pragma once
#include <string>
#include <vector>

namespace rt {

struct RenderList;
class Letterbox;
class TextureAtlas;

class GlDraw {
 public:
  GlDraw() = default;
  ~GlDraw();
  GlDraw(const GlDraw&) = delete;
  GlDraw& operator=(const GlDraw&) = delete;

  // Needs the GL context current; false with `error` when the shaders do not build.
  bool init(std::string& error);
  // Bars in the bar colour only: the frames before the images have landed.
  void drawBars(int drawableW, int drawableH);
  // Bars, the design space cleared to the list's colour, world items through the list's
  // camera, UI items on top, all clipped to the design space (as the desktop draws it).
  void draw(const RenderList& list, const TextureAtlas& atlas, const Letterbox& box, int drawableW,
            int drawableH);
  // The context was lost: its objects are gone with it and must not be deleted.
  void forgetContext() { program_ = vbo_ = ibo_ = 0; }
  // Quads and page switches of the last frame.
  int lastQuads() const { return quads_; }
  int lastBatches() const { return batches_; }

 private:
  struct Vertex {
    float x, y, u, v;
    unsigned char r, g, b, a;
  };
  void flush();

  unsigned program_ = 0, vbo_ = 0, ibo_ = 0;
  unsigned boundTexture_ = 0;
  std::vector<Vertex> vertices_;
  int quads_ = 0, batches_ = 0;
};

}  // namespace rt
