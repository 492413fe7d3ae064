#include "shell/selectionmain.h"

#include <iterator>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/engine.h"
#include "platform/scene/parts/ui_element.h"
#include "shell/SettingPopup.h"
#include "shell/recipe_book.h"

namespace {
constexpr int kLoadingScene = 6;
constexpr double kPickSeconds = 1.0;
// The shake of a locked card: sideways offsets in design pixels, one every kShakeStep s.
constexpr float kShake[] = {24, -20, 14, -8, 0};
constexpr double kShakeStep = 0.05;
constexpr double kBubbleSeconds = 2.0;
}  // namespace

void selectionmain::onStart() {
  // Leaving without a pick goes back to the main menu.
  GameManager::Instance().loading = 0;
  for (const rt::Obj& b : select) homes_.push_back(b.localPosition());
  rt::SettingsStore& s = engine().settings();
  if (s.getInt("honey") == 1 && unlock(1, btn2)) newMarks_.push_back({new2, "honeySeen"});
  if (s.getInt("sprout") == 1) {
    if (unlock(2, btn3)) newMarks_.push_back({new3, "sproutSeen"});
    askRate_ = true;
    engine().ratePrompt().countEvent();
  }
  for (size_t i = 0; i < cooked.size() && i < select.size(); ++i) {
    const RecipeEntry* r = recipeAt(cardScene(select[i]));
    cooked[i].setActive(r && recipeCooked(s, *r));
  }
  GameManager::Instance().ForDrag = false;
  reveal();
}

void selectionmain::onUpdate() {
  // The advert's own button may take the player on from under it (it writes the target): then
  // the screen was never seen.
  if (!revealed_ && GameManager::Instance().loading == 0) reveal();
}

void selectionmain::reveal() {
  if (engine().ads().interstitialVisible()) {
    covered_ = true;
    return;
  }
  revealed_ = true;
  if (stars_) parti.playParticles();
  for (const NewMark& m : newMarks_) markNew(m.mark, m.seenKey);
  // Straight after an advert the player has had enough interruptions for one visit.
  if (askRate_ && !covered_) engine().ratePrompt().showIfConditionsAllow();
}

void selectionmain::selection(int x) {
  playEffect(&SoundManager::select);
  if (SettingPopup* set = world().mainCamera().get<SettingPopup>()) set->set_btn_main.setActive(false);
  GameManager::Instance().loading = x;
  for (const rt::Obj& b : select) b.setInteractable(false);
  invoke("load", kPickSeconds);
}

void selectionmain::load() { engine().loadScene(kLoadingScene); }

bool selectionmain::unlock(size_t entry, rt::Obj lock) {
  if (entry < select.size()) {
    const rt::Obj& b = select[entry];
    // A recipe whose scene is not shipped yet stays locked, unlocked or not: a tap would go
    // through the loading screen to nothing. Its lock still answers a tap.
    if (!targetInBuild(b)) return false;
    b.setInteractable(true);
    b.setActive(true);
  }
  lock.setActive(false);
  stars_ = true;
  return true;
}

void selectionmain::markNew(rt::Obj mark, const char* seenKey) {
  rt::SettingsStore& s = engine().settings();
  if (!mark.valid() || s.getInt(seenKey) == 1) return;
  s.setInt(seenKey, 1);
  mark.setActive(true);  // its own animator makes it throb
  playEffect(&SoundManager::unlocked);
}

void selectionmain::shakeCard(int entry) {
  if (entry < 0 || static_cast<size_t>(entry) >= select.size()) return;
  playEffect(&SoundManager::locked);
  // The lock is the card's child, so it shakes with it. A second tap starts the shake again.
  const rt::Obj card = select[entry];
  const rt::Vec3 home = homes_[entry];
  tweens().kill(card);
  card.setLocalPosition(home);
  shakeStep(card, home, 0);
  // What opens it, for as long as it takes to read.
  const rt::Obj bubble = entry == 1 ? first2 : entry == 2 ? first3 : rt::Obj{};
  if (bubble.valid()) {
    bubble.setActive(true);
    tweens().kill(bubble);
    tweens().timer(bubble, kBubbleSeconds).onComplete(this, [bubble] { bubble.setActive(false); });
  }
}

void selectionmain::shakeStep(rt::Obj card, rt::Vec3 home, size_t i) {
  if (i == std::size(kShake)) return;
  tweens().moveLocal(card, {home.x + kShake[i], home.y, home.z}, kShakeStep)
      .onComplete(this, [this, card, home, i] { shakeStep(card, home, i + 1); });
}

int selectionmain::cardScene(rt::Obj button) {
  if (const rt::Button* b = button.button())
    for (const rt::ClickBinding& c : b->onClick)
      if (c.method == "selection" && c.arg) return *c.arg;
  return -1;
}

bool selectionmain::targetInBuild(rt::Obj button) const {
  const rt::Button* b = button.button();
  if (!b) return false;
  for (const rt::ClickBinding& c : b->onClick)
    if (c.method == "selection" && c.arg && !engine().assets().scenePath(*c.arg)) return false;
  return true;
}

void selectionmain::describe(rt::TypeBuilder<selectionmain>& b) {
  b.field("select", &selectionmain::select, rt::Needs::Button)
      .field("parti", &selectionmain::parti, rt::Needs::Particles)
      .field("btn2", &selectionmain::btn2)
      .field("btn3", &selectionmain::btn3)
      .field("new2", &selectionmain::new2)
      .field("new3", &selectionmain::new3)
      .field("first2", &selectionmain::first2)
      .field("first3", &selectionmain::first3)
      .field("cooked", &selectionmain::cooked);
  b.method("selection", &selectionmain::selection)
      .method("load", &selectionmain::load)
      .method("shakeCard", &selectionmain::shakeCard);
}
