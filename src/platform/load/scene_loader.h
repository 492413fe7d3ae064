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

// With `images`, a loaded scene's image set goes there (see sceneImages).
bool loadScene(World& world, const Registry& registry, const AssetCatalog& assets,
               const std::string& file, std::vector<LoadError>& errors, std::vector<int>* images = nullptr);
bool loadSceneJson(World& world, const Registry& registry, const AssetCatalog& assets,
                   const nlohmann::json& doc, const std::string& fileLabel,
                   std::vector<LoadError>& errors);

// The images a scene may ever show: every string value in its file that is the name of a
// catalogue image, as ascending catalogue indices without repeats. Wider than what is drawn
// (an object may share a name with an image), never narrower, since sprites, frame lists and
// component fields all name art by its plain name.
std::vector<int> sceneImages(const nlohmann::json& doc, const AssetCatalog& assets);

}  // namespace rt
