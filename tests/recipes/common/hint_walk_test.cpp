// Every hint of every recipe, as the bot plays each recipe through: while a control is armed
// and its hint shows, the hint's fingertip rests on that control and on no other item or
// control, and a drag hint's trail does not end on another one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "app/autoplay.h"
#include "interaction/knifedrag.h"
#include "interaction/onshapes.h"
#include "interaction/turnoff.h"
#include "recipes/recipe_scene.h"

using recipetest::RecipeScene;

namespace {

// The hint that asks for `o`, or none; `drags` says whether the interaction lock holds it.
rt::Obj hintOf(rt::Obj o, bool& drags) {
  drags = true;
  if (const dragmain* d = o.get<dragmain>()) return d->indi1;
  if (const knifedrag* k = o.get<knifedrag>()) return k->indi1;
  drags = false;
  if (const turnoff* t = o.get<turnoff>()) return t->indi;
  if (const onshapes* s = o.get<onshapes>()) return s->indi;
  return {};
}

bool related(rt::Obj a, rt::Obj b) {
  for (rt::Obj p = a; p.valid(); p = p.parent())
    if (p == b) return true;
  for (rt::Obj p = b; p.valid(); p = p.parent())
    if (p == a) return true;
  return false;
}

struct Walk : RecipeScene {
  explicit Walk(int scene) : RecipeScene(scene) {}

  bool on(rt::Obj o, rt::Vec2 p) {
    return o.shape() && rt::outlineContains(rt::shapeOutline(*o.shape(), o.worldMatrix()), p);
  }
  // Objects a player takes for something to drag or tap: shown, with a shape, and a control.
  std::vector<rt::Obj> controls() {
    std::vector<rt::Obj> out;
    for (rt::Obj o : world().all()) {
      bool drags = false;
      // Off the counter (a dish left armed out of sight) is nothing the player sees.
      if (o.activeInHierarchy() && o.shape() && hintOf(o, drags).valid() && std::abs(o.position().x) < 6.5f)
        out.push_back(o);
    }
    return out;
  }
  static std::string where(rt::Obj o, rt::Vec2 tip) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (rt::Vec2 p : rt::shapeOutline(*o.shape(), o.worldMatrix()))
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    char b[160];
    std::snprintf(b, sizeof b, " (tip %.2f, %.2f; shape x %.2f..%.2f, y %.2f..%.2f)", tip.x, tip.y, x0, x1, y0, y1);
    return b;
  }
  // What is wrong with the hints shown this frame. A hint may belong to several armed controls
  // at once (a dish and the piece on it); it must rest on one of them and on nothing else.
  void check() {
    const std::vector<rt::Obj> all = controls();
    std::map<uint64_t, std::pair<rt::Obj, std::vector<rt::Obj>>> owners;  // by hint
    for (rt::Obj o : all) {
      bool drags = false;
      const rt::Obj hint = hintOf(o, drags);
      if (o.shapeEnabled() && hint.activeInHierarchy() && (!drags || lockFree())) {
        auto& entry = owners[(uint64_t{hint.id().index} << 32) | hint.id().generation];
        entry.first = hint;
        entry.second.push_back(o);
      }
    }
    for (auto& [key, entry] : owners) {
      rt::Obj hint = entry.first;
      const std::vector<rt::Obj>& mine = entry.second;
      for (const char* look : {"tap", "drag"})
        if (rt::Obj l = childNamed(hint, look); l.valid() && l.activeSelf()) hint = l;
      const rt::Obj tipObj = childNamed(hint, "tip");
      if (!tipObj.valid()) continue;  // an arrow over a target: it points at no item
      const rt::Vec3 t3 = tipObj.position();
      const rt::Vec2 tip{t3.x, t3.y};
      const rt::Obj headObj = childNamed(hint, "head");
      const rt::Vec2 head = headObj.valid() ? rt::Vec2{headObj.position().x, headObj.position().y} : tip;
      auto ownedBy = [&](rt::Obj o) {
        return std::any_of(mine.begin(), mine.end(), [&](rt::Obj m) { return m == o || related(m, o); });
      };
      if (std::none_of(all.begin(), all.end(), [&](rt::Obj o) { return ownedBy(o) && on(o, tip); }))
        faults.insert(mine.front().path() + ": fingertip off it" + where(mine.front(), tip));
      for (rt::Obj other : all) {
        bool drags = false;
        hintOf(other, drags);
        // A control whose shape is off and that is no item (a second knob under the first)
        // is nothing the player can take.
        if (ownedBy(other) || (!other.shapeEnabled() && !drags)) continue;
        if (on(other, tip)) faults.insert(mine.front().path() + ": fingertip on " + other.path());
        if (on(other, head)) faults.insert(mine.front().path() + ": trail ends on " + other.path());
        // The hand's picture stands up and right of its fingertip; it must not hide another.
        const rt::Vec3 c = other.position();
        if (std::abs(c.x - (tip.x + 0.32f)) < 0.47f && std::abs(c.y - (tip.y + 0.47f)) < 0.53f)
          faults.insert(mine.front().path() + ": hand covers " + other.path());
      }
    }
  }
  // The bot plays the recipe through; the hints are checked every frame.
  void play() {
    app::Autoplay bot(engine, 60);
    for (int i = 0; i < 60 * 400 && !bot.done() && !bot.failed(); ++i) {
      rt::InputFrame in;
      bot.step(in);
      engine.frame(kDt, in);
      check();
      if (sounds("effect", "play", "lvlwin") > 0) break;
    }
  }
  std::set<std::string> faults;
};

}  // namespace

TEST(RecipeHints, EveryHintRestsOnWhatAnswersIt) {
  struct Case { const char* recipe; int scene; std::set<std::string> pending; };
  const Case cases[] = {
      {"empanadas", 2, {}},
      {"honey chilli", 3, {}},
      {"egg roll", 4, {}},
      {"meat", 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    Walk w(c.scene);
    w.play();
    EXPECT_GT(w.calls("biting") + w.calls("part3Start"), 0u) << "the bot did not get through";
    std::set<std::string> faults;
    for (const std::string& f : w.faults)
      if (!c.pending.count(f)) faults.insert(f);
    EXPECT_EQ(faults, std::set<std::string>{});
  }
}
