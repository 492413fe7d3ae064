// Texture atlas: the catalogue's images on WebGL page textures, a group of pages for each
// group of images (a package's, or the menu's), made when the group is wanted and deleted when
// it is not, so only what the current scene and the shell draw stays on the GPU. A lazy
// group's images get a texture each, made the first time one is drawn. The browser decodes
// the PNGs (off the main thread, in parallel) and each lands on its page as soon as it is
// decoded. A reserved white block on the shell's pages lets solid quads share a page with
// the sprites, so they need no texture switch.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rt {

class AssetCatalog;

class TextureAtlas {
 public:
  struct Region {
    unsigned texture = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };

  TextureAtlas() = default;
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Learn the images: each scaled by `scale` (at most 1), in group `groupOf[index]` (group 0,
  // the shell's, when the list is short). Pages are at most `maxPage` pixels a side. Nothing is
  // made yet.
  void setup(const AssetCatalog& assets, std::vector<int> groupOf, int groups, int lazyGroup, int maxPage,
             float scale);
  // Make the group's pages and start decoding its images, whose files must be there. Needs the
  // page's GL context to be current.
  void load(int group);
  // Its pages go; its images draw nothing until it is loaded again.
  void drop(int group);
  bool made(int group) const;
  // Made, and every image has landed or failed.
  bool ready(int group) const;
  // Until releaseAhead(), the pictures the page decoded ahead (packages.js) wait to go up
  // until hurry() asks for one; then the rest go up over the next tasks. For the first frame,
  // which needs only some of them.
  void holdAhead();
  void releaseAhead();
  // Whether a frame that draws image `index` waits for it: it is on a made page and has not
  // landed yet (lazy images never hold a frame up). hurry() sends it up now if it is decoded.
  bool waitsFor(int index) const;
  void hurry(int index);
  // The lazy images asked for whose files are `here` start decoding; dropLazy() deletes them
  // all.
  void loadAsked(const std::function<bool(int index)>& here);
  void dropLazy();

  // Where image `index` sits; nullptr while it is still decoding, when it failed, when its
  // group is not made, or for an index outside the catalogue. A lazy image is asked for.
  const Region* region(int index) const;
  const Region& white() const { return white_; }
  int pageCount() const;
  long long pagePixels() const;

  // The context was lost: its pages are gone with it and must not be deleted.
  void forgetContext();
  // From the page's decoder: whether a decode is still wanted (its pages not dropped since),
  // and its answer.
  bool wants(int generation, int index) const;
  void landed(int generation, int index, bool ok);

 private:
  struct Group {
    std::vector<unsigned> textures;
    std::vector<long long> pixels;
    int pending = 0;
    int generation = 0;  // of the load its decodes answer to; 0: not made
  };
  void decode(int index, unsigned texture, int x, int y);
  void makeLazy(int index);

  std::vector<Group> groups_;
  std::vector<int> groupOf_;
  std::vector<int> width_, height_;
  std::vector<std::string> paths_;
  std::vector<Region> regions_;
  std::vector<bool> loaded_;
  std::vector<bool> settled_;  // landed or failed
  // A lazy image's own texture and the generation of its decode (0: none).
  std::vector<unsigned> lazyTexture_;
  std::vector<int> lazyGeneration_;
  mutable std::vector<int> asked_;
  Region white_;
  int lazyGroup_ = -1;
  int maxPage_ = 2048;
};

}  // namespace rt
