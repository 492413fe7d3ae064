// What a script or the bot presses: names resolved to objects of the current scene, and the
// screen point at which an object is pressed.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/object.h"

namespace rt { class Engine; class Component; }

namespace app {

// NAME is an object path "parent/child", a name unique in the scene, or "Component.field" /
// "Component.field[i]": the object wired into that field of the scene's first component of
// that type. Returns an invalid Obj with `error` saying why.
rt::Obj resolveName(rt::Engine& engine, const std::string& name, std::string& error);

// Splits "Type.field" or "Type.field[3]" (index -1 when there is none); false for other forms.
bool splitFieldRef(const std::string& name, std::string& type, std::string& field, int& index);

// Centre of a UI element (its design rectangle) or of a world object (its collision shape,
// or its position when it has none), in design-space screen pixels.
std::optional<rt::Vec2> pressPoint(rt::Engine& engine, rt::Obj o);

// Where the page's automation should press NAME: "house surface" (the advert's close control
// or the rate popup's Later), "world:X,Y" (a world point), or a name as resolveName takes it.
std::optional<rt::Vec2> locatePoint(rt::Engine& engine, const std::string& name);

// Reflection access to a wired field of a component, nullptr when it has no such field of
// that kind.
rt::Obj objectField(rt::Component& c, const std::string& field);
const std::vector<rt::Obj>* objectListField(rt::Component& c, const std::string& field);
const std::string* stringField(rt::Component& c, const std::string& field);
const bool* boolField(rt::Component& c, const std::string& field);

}  // namespace app
