/*
 * Walks the objects of the session's world and prints each to standard output as one JSON line.
 * Nothing is simulated: the state shown is the one found on entry.
 */
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/runners.h"
#include "app/session.h"
#include "platform/scene/reflection.h"

namespace app {

int listObjects(Session& session) {
  rt::World& world = session.engine().world();
  for (rt::Obj o : world.all()) {
    const rt::Vec3 p = o.position();
    nlohmann::json components = nlohmann::json::array();
    for (rt::Component* c : o.components()) components.push_back(c->type() ? c->type()->name : "?");
    nlohmann::ordered_json line = {{"path", o.path()},
                           {"active", o.activeSelf()},
                           {"position", {p.x, p.y, p.z}},
                           {"components", components}};
    // The replace handler puts U+FFFD where a name holds invalid UTF-8; the default handler would
    // throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::printf("%s\n", text.c_str());
  }
  return 0;
}

}  // namespace app
