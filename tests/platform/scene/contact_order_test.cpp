#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/test_engine.h"

using namespace rt;
using testsupport::hookLog;
using testsupport::Probe;
using testsupport::TestEngine;

namespace {
// Unit boxes in a row, well apart; "e" sits under a hidden parent, right on "a".
const char* kRow = R"({"objects": [
  {"name": "a", "shape": {"box": [1, 1]}, "components": [{"type": "Probe"}]},
  {"name": "b", "position": [5, 0, 0], "shape": {"box": [1, 1]}, "components": [{"type": "Probe"}]},
  {"name": "c", "position": [10, 0, 0], "shape": {"box": [1, 1]}, "components": [{"type": "Probe"}]},
  {"name": "d", "position": [15, 0, 0], "shape": {"box": [1, 1]}, "components": [{"type": "Probe"}]},
  {"name": "p", "active": false, "children": [
    {"name": "e", "position": [0.5, 0.5, 0], "shape": {"box": [1, 1]}, "components": [{"type": "Probe"}]}]}]})";

std::vector<std::string> contactsTold() {
  std::vector<std::string> out;
  for (const std::string& s : hookLog())
    if (s.find(":contact ") != std::string::npos) out.push_back(s);
  return out;
}
}  // namespace

// Frame by frame across moves: a pair is told when it begins, both sides, the one first in
// scene order first, and pairs in scene order; a pair that stays is not told again, one that
// ends and begins again is; an object that takes a destroyed one's place is a new partner.
TEST(ContactOrder, BeginStayEndAcrossMoves) {
  TestEngine t;
  ASSERT_TRUE(t.loadJson(kRow));
  World& w = t.world();
  auto at = [&w](const char* name, float x, float y = 0) {
    return [&w, name, x, y] { w.find(name).setPosition({x, y, 0}); };
  };
  struct Row {
    const char* what;
    std::vector<std::function<void()>> acts;
    std::vector<std::string> told;
  };
  const Row rows[] = {
      {"apart", {}, {}},
      // Moved in the opposite order to the one they are told in.
      {"two begin", {at("c", 5.5f), at("d", 0.5f)},
       {"a:contact d", "d:contact a", "b:contact c", "c:contact b"}},
      {"both stay", {}, {}},
      {"one stays, one ends", {at("d", 0.9f, 0.9f), at("c", 20)}, {}},
      {"it begins again", {at("c", 4.1f, -0.9f)}, {"b:contact c", "c:contact b"}},
      {"a chain closes", {at("d", 2.5f), at("b", 3.5f), at("c", 3)},
       {"b:contact d", "d:contact b", "c:contact d", "d:contact c"}},
      {"a hidden parent shows its child", {[&w] { w.find("p").setActive(true); }},
       {"a:contact e", "e:contact a"}},
      {"destroyed", {[&w] { w.destroy(w.find("d")); }}, {}},
      {"a new object in its place",
       {[&] {
         Obj n = w.create("n");
         n.setPosition({2.5f, 0, 0});
         n.addBoxShape({1, 1});
         w.addComponent(n, std::make_unique<Probe>(), t->registry().find("Probe"));
       }},
       {"b:contact n", "n:contact b", "c:contact n", "n:contact c"}},
  };
  t.step();
  for (const Row& r : rows) {
    for (const auto& act : r.acts) act();
    hookLog().clear();
    t.step();
    EXPECT_EQ(contactsTold(), r.told) << r.what;
  }
}
