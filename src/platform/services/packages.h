// Scene packages: whether a scene's assets are here to be played. The desktop has every file
// from the start and answers "ready" for every scene; a back end that fetches them per scene
// (the browser) installs a source that answers instead. Not traced: the answers differ between
// back ends while the game plays the same.
#pragma once
#include <memory>

namespace rt {

class ScenePackages {
 public:
  struct Status {
    bool ready = true;    // every file is here and can be drawn
    bool failed = false;  // its fetch gave up after its tries; retry() tries again
    double fraction = 1;  // of its bytes arrived, 0 to 1
  };
  class Source {
   public:
    virtual ~Source();
    virtual Status status(int buildIndex) = 0;
    // The scene comes next: fetch what it needs first and let go of what only others draw.
    virtual void request(int buildIndex) = 0;
    virtual void retry(int buildIndex) = 0;
    virtual void fetchRest() = 0;
  };

  Status status(int buildIndex) const { return source_ ? source_->status(buildIndex) : Status{}; }
  void request(int buildIndex) {
    if (source_) source_->request(buildIndex);
  }
  void retry(int buildIndex) {
    if (source_) source_->retry(buildIndex);
  }
  // The game can be played: what it may need later can come now, behind what it asks for.
  void fetchRest() {
    if (source_) source_->fetchRest();
  }
  void setSource(std::unique_ptr<Source> source) { source_ = std::move(source); }

 private:
  std::unique_ptr<Source> source_;
};

}  // namespace rt
