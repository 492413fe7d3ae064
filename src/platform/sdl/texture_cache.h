// Texture cache: the catalogue's PNGs as textures of one SDL renderer, loaded on first use.
// An image that does not load is reported once on stderr, naming the file, and then draws
// nothing; it never stops the game. Art is kept no larger than the screen draws it, the first
// frame of a new scene lets go of the textures that scene cannot show, and a texture no frame
// has drawn for a few seconds of drawing is let go too (a long scene shows many pictures only
// in one of its steps) when it is small enough to be made again within a frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace rt {

class AssetCatalog;
struct ImageInfo;
struct RenderList;

// A picture ready for upload: straight-alpha ARGB8888 words, rows `w` apart, the colour of
// opaque edges spread one pixel into the transparent surround so linear filtering does not
// pull in a dark fringe.
struct TexturePixels {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  bool opaque = false;  // every pixel has alpha 255
};

// Decode catalogue image `image` (its size as the catalogue knows it) at `scale` (at most 1). Art that shrinks is decoded as the software
// path decodes it, our palette art row by row straight to its drawn size (no full-size copy
// unless it shrinks to half or less); art that keeps its size is as the file has it. False
// with `error` naming the file.
bool texturePixels(const ImageInfo& image, float scale, TexturePixels& out, std::string& error);

class TextureCache {
 public:
  static constexpr int kIdleMaxPixels = 512 * 1024;

  // `idleMaxPixels`: the largest texture let go within a scene (see releaseIdle).
  TextureCache(SDL_Renderer* renderer, const AssetCatalog& assets, int idleMaxPixels = kIdleMaxPixels);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Drawable pixels per design pixel of the coming drawing. Art made for 1080 rows is shrunk
  // to it on a smaller screen (never enlarged: the renderer filters upward at no cost in
  // memory); a change reloads lazily.
  void setScale(float scale);
  // Before drawing `list` at `now` (seconds, any steady origin): when it shows another scene
  // than the last one, free the textures that scene cannot show, those outside its image set
  // that it does not draw either. Coming back reloads them.
  void prepare(const RenderList& list, double now = 0);
  // After drawing the frame prepared: free the textures of at most `idleMaxPixels` that no
  // frame drew for `kIdleSeconds` up to this one. Only drawn frames count, so a still screen
  // keeps what it shows. Larger ones (full-screen pictures, tens of milliseconds to make on a
  // loaded machine) stay until the scene changes, so showing one again never stalls a frame.
  void releaseIdle();
  static constexpr double kIdleSeconds = 3;
  // The texture of catalogue image `index`, loading it now if needed; nullptr when it failed
  // to load or the index is not in the catalogue.
  SDL_Texture* texture(int index);
  // Whether image `index` has a texture now.
  bool holds(int index) const {
    return index >= 0 && static_cast<size_t>(index) < entries_.size() && entries_[index].state == State::Loaded;
  }
  // Every pixel of the image is fully opaque (it can be drawn without blending when untinted
  // alpha is 1).
  bool opaque(int index) const;
  // Messages of the images that failed, in the order they failed (one per image).
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  enum class State { Unloaded, Loaded, Failed };
  struct Entry {
    State state = State::Unloaded;
    SDL_Texture* tex = nullptr;
    bool opaque = false;
    bool lasting = false;  // too large to be let go within a scene
    double drawn = 0;      // when a frame last asked for it
  };

  void fail(std::string message);
  void drop(Entry& e);
  SDL_Texture* load(int index, Entry& e);

  SDL_Renderer* renderer_;
  const AssetCatalog& assets_;
  int idleMaxPixels_;
  float scale_ = 1;
  uint64_t scene_ = 0;  // the scene of the last list prepared
  double now_ = 0;      // the time of the frame being drawn
  std::vector<Entry> entries_;
  std::vector<int> badIndices_;
  std::vector<std::string> errors_;
};

}  // namespace rt
