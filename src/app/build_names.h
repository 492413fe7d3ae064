// Every name a script may press in some scene of the build, read from the scene files, so a
// script that names nothing of the build is turned away before the run instead of at its line.
#pragma once
#include <set>
#include <string>

namespace rt { class AssetCatalog; class Registry; }

namespace app {

class BuildNames {
 public:
  // Reads every scene of the build list; a scene that cannot be read adds nothing (loading it
  // reports why).
  void gather(const rt::AssetCatalog& assets);
  // Whether NAME (as resolveName reads it) could resolve in some scene of the build.
  bool holds(const rt::Registry& registry, const std::string& name) const;

 private:
  std::set<std::string> names_, paths_, types_;
};

}  // namespace app
