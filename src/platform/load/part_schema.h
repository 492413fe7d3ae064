// The schema of an object in a scene file: for its own keys and for each part, one table of
// rows (key, rule, reader). Checking walks a table to find what is wrong; building walks the
// same table to read what passed, so a key is known, checked and read in one place.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/scene_rules.h"

namespace rt {

struct GameObject;

namespace schema {

// Where checking reports, and how the asset names in a value are looked up.
class PartCheck {
 public:
  virtual void fail(const std::string& field, const std::string& why) = 0;  // on the object checked
  virtual void sprite(const nlohmann::json& v, const std::string& field, bool allowEmpty) = 0;
  virtual void clip(const nlohmann::json& v, const std::string& field) = 0;

 protected:
  ~PartCheck() = default;
};

// What the parts of a whole scene hold and do together, summed as they are checked.
struct Budget {
  double particles = 0;        // worst case alive, over the effects
  double eventsPerSecond = 0;  // over each animator's busiest clip
};

// Check an object's own keys (tag, position, ...) and every part it has, adding to `budget`.
// The object's other keys (name, components, children) are the loader's.
void checkObject(const nlohmann::json& o, PartCheck& check, Budget& budget);
// Read the same into a fresh object; only for an object that passed checkObject.
void buildObject(GameObject& g, const nlohmann::json& o);

// Every key an object may have.
bool isObjectKey(const std::string& key);

}  // namespace schema
}  // namespace rt
