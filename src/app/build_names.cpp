#include "app/build_names.h"

#include <utility>
#include <vector>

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
    // Walked with a list of its own, not recursion: the file has not been checked yet.
    std::vector<std::pair<const json*, std::pair<std::string, int>>> todo{{&doc["objects"], {"", 0}}};
    while (!todo.empty()) {
      auto [list, at] = todo.back();
      todo.pop_back();
      if (!list->is_array() || at.second > rt::rules::kMaxDepth) continue;
      for (const json& o : *list) {
        if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) continue;
        const std::string name = o["name"].get<std::string>();
        const std::string path = at.first.empty() ? name : at.first + "/" + name;
        names_.insert(name);
        paths_.insert(path);
        if (o.contains("components") && o["components"].is_array())
          for (const json& c : o["components"])
            if (c.is_object() && c.contains("type") && c["type"].is_string()) types_.insert(c["type"].get<std::string>());
        if (o.contains("children")) todo.push_back({&o["children"], {path, at.second + 1}});
      }
    }
  }
}

bool BuildNames::holds(const rt::Registry& registry, const std::string& name) const {
  std::string type, field;
  int index = -1;
  if (splitFieldRef(name, type, field, index) && registry.find(type))
    return types_.count(type) != 0 && registry.find(type)->field(field) != nullptr;
  if (name.find('/') != std::string::npos) return paths_.count(name) != 0;
  return names_.count(name) != 0;
}

}  // namespace app
