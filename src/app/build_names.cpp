/*
 * Collects object names, hierarchy paths and component types from the scene files as plain JSON,
 * without building a scene. gather() fills the three sets and holds() only reads them, so gather()
 * must come first: until then every name is refused.
 */
#include "app/build_names.h"

#include <nlohmann/json.hpp>

#include "app/targets.h"
#include "platform/load/assets.h"
#include "platform/base/bounded_file.h"
#include "platform/scene/reflection.h"
#include "platform/base/scene_rules.h"
#include "platform/load/scene_loader.h"

namespace app {

void BuildNames::gather(const rt::AssetCatalog& assets) {
  using nlohmann::json;
  for (const auto& [index, file] : assets.buildList()) {
    std::string text, why;
    if (rt::readBoundedFile(file, rt::rules::kMaxSceneBytes, text, why) != rt::FileRead::Ok) continue;
    json doc;
    if (!rt::parseSceneText(text, doc, why) || !doc.is_object() || !doc.contains("objects")) continue;
    // The walk loading makes; what it would refuse is left to the load to report.
    for (const rt::SceneNode& n : rt::sceneNodes(doc["objects"], [](const auto&, const auto&, const auto&) {})) {
      const json& o = *n.data;
      names_.insert(o["name"].get<std::string>());
      paths_.insert(n.path);
      if (o.contains("components") && o["components"].is_array())
        for (const json& c : o["components"])
          if (c.is_object() && c.contains("type") && c["type"].is_string()) types_.insert(c["type"].get<std::string>());
    }
  }
}

bool BuildNames::holds(const rt::Registry& registry, const std::string& name) const {
  std::string type, field;
  int index = -1;
  // A registered type settles the answer here, with no fallback to paths or names. The index is
  // ignored, so an entry past a list's end still passes.
  if (splitFieldRef(name, type, field, index) && registry.find(type))
    return types_.count(type) != 0 && registry.find(type)->field(field) != nullptr;
  // With a slash the whole path must match: "A/B" fails if only an object "B" is known.
  if (name.find('/') != std::string::npos) return paths_.count(name) != 0;
  return names_.count(name) != 0;
}

}  // namespace app
