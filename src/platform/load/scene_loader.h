// Scene loading: one JSON file per scene. The whole file is validated before anything is
// created: a missing reference, an unknown component, field, method or sprite name, or a value
// of the wrong type is an error naming the file, the object and the field, and the scene does
// not start.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {

class World;
class Registry;
class AssetCatalog;

struct LoadError {
  std::string file, object, field, message;
  std::string text() const;  // "file: object 'x', field 'y': message"
};

// Build the scene's objects into `world`, which must hold only kept objects. On success the
// new components have had onCreate, in scene order. On failure nothing is created.
// A scene file's text to JSON: at most rules::kMaxJsonValues values nested at most
// rules::kMaxJsonDepth deep, counted in a first pass that builds nothing, so a flood is turned
// away before it takes memory. False with `why` (which never quotes the file) otherwise.
bool parseSceneText(const std::string& text, nlohmann::json& doc, std::string& why);

bool loadScene(World& world, const Registry& registry, const AssetCatalog& assets,
               const std::string& file, std::vector<LoadError>& errors);
bool loadSceneJson(World& world, const Registry& registry, const AssetCatalog& assets,
                   const nlohmann::json& doc, const std::string& fileLabel,
                   std::vector<LoadError>& errors);

}  // namespace rt
