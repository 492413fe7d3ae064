// Scene loading: one JSON file per scene. The whole file is validated before anything is
// created: a missing reference, an unknown component, field, method or sprite name, or a value
// of the wrong type is an error naming the file, the object and the field, and the scene does
// not start.
#pragma once
#include <functional>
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

// One object of a scene file, in the depth-first order loading reads them.
struct SceneNode {
  const nlohmann::json* data;
  std::string path;  // "parent/child"
  int parent = -1;   // index of the parent's node; -1 at the top level
};
// Where a malformed piece of a scene file is told: object path, field, message.
using SceneFail = std::function<void(const std::string&, const std::string&, const std::string&)>;
// The objects of a scene's "objects" list as loading walks them; what is malformed (not a
// list, an object without a name, nesting too deep) goes to `fail` and is left out.
// A scene holds at most rules::kMaxObjects; past them the walk stops (once told, and
// `tooMany` set).
std::vector<SceneNode> sceneNodes(const nlohmann::json& objects, const SceneFail& fail, bool* tooMany = nullptr);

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
