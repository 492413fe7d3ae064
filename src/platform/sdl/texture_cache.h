// Texture cache: the catalogue's PNGs as textures of one SDL renderer, loaded on first use.
// An image that does not load is reported once on stderr, naming the file, and then draws
// nothing; it never stops the game.
#pragma once
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace rt {

class AssetCatalog;

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, const AssetCatalog& assets);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of catalogue image `index`, loading it now if needed; nullptr when it failed
  // to load or the index is not in the catalogue.
  SDL_Texture* texture(int index);
  // Every pixel of the image is fully opaque (it can be drawn without blending when untinted
  // alpha is 1).
  bool opaque(int index) const;
  // Messages of the images that failed, in the order they failed (one per image).
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  enum class State { Unloaded, Loaded, Failed };
  struct Entry { State state = State::Unloaded; SDL_Texture* tex = nullptr; bool opaque = false; };

  void fail(std::string message);
  SDL_Texture* load(int index, bool& opaque);

  SDL_Renderer* renderer_;
  const AssetCatalog& assets_;
  std::vector<Entry> entries_;
  std::vector<int> badIndices_;
  std::vector<std::string> errors_;
};

}  // namespace rt
