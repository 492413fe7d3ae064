#include "recipes/common/scene_sequencer.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/engine.h"
#include "shell/SettingPopup.h"
#include "shell/recipe_book.h"

void SceneSequencer::show(std::initializer_list<rt::Obj> objs) {
  for (rt::Obj o : objs) o.setActive(true);
}

void SceneSequencer::hide(std::initializer_list<rt::Obj> objs) {
  for (rt::Obj o : objs) o.setActive(false);
}

void SceneSequencer::coverFor(const char* nextStep, std::function<void()> underOverlay) {
  img.setActive(true);
  invoke(nextStep, 2.0);
  GameManager::Instance().ForUI = true;
  tweens().timer(seq1, 1.0).onComplete(this, std::move(underOverlay));
}

void SceneSequencer::uncover() {
  img.setActive(false);
  tweens().timer(seq1, 0.2).onComplete(this, [] { GameManager::Instance().ForUI = false; });
}

void SceneSequencer::startStage(rt::Obj stage, const char* operation) {
  world().sendMessage(stage, operation);
}

void SceneSequencer::hideSettingsButton() {
  if (auto* s = world().mainCamera().get<SettingPopup>()) s->set_btn_main.setActive(false);
}

void SceneSequencer::onCreate() { GameManager::Instance().ForDrag = false; }

void SceneSequencer::onUpdate() {
  if (GameManager::Instance().ForPause) return;
  // Every win screen answers the back key alike: it leads on, as Next does.
  if (mealDone_ && !leaving_ && engine().input().backKey && next.activeInHierarchy())
    if (auto* s = world().mainCamera().get<SettingPopup>()) {
      leaving_ = true;
      world().callMethod(*s, "next");
    }
  const rt::Vec2 p = engine().pointerWorld();
  curPosition = {p.x, p.y, 0};
  // Through the world, so a bite shows in the trace like every other contract call.
  if (eating_ && engine().input().pointerDown && rect_.contains(p)) world().callMethod(*this, "biting");
}

void SceneSequencer::biting() {
  bites += 1;
  if (bites <= 5) {
    world().instantiate(bite).setPosition(curPosition);
    playEffect(&SoundManager::bite);
    return;
  }
  next.setActive(true);
  taptext.setActive(false);
  playEffect(&SoundManager::lvlwin);
  parti.playParticles();
  eating_ = false;
  celebrate();
  // The win screen's back key is ours, not the panel's (where a recipe keeps its gear).
  if (auto* s = world().mainCamera().get<SettingPopup>()) s->backKeyTaken = true;
  mealDone_ = true;
  markCooked(engine().settings(), engine().activeScene());
  mealOver();
}

namespace {
constexpr float kHop = 1.12f;                       // the dish's scale at the top of its hop
constexpr double kHopUp = 0.15, kHopDown = 0.25;
}  // namespace

void SceneSequencer::celebrate() {
  if (dish.valid()) {
    const float rest = dish.localScale().x;
    tweens().scale(dish, rest * kHop, kHopUp).onComplete(this, [this, rest] {
      tweens().scale(dish, rest, kHopDown);
    });
  }
  if (cheer.valid()) {
    cheer.setActive(true);
    cheer.resetAnimator();
    cheer.setAnimatorEnabled(true);
    cheer.playParticles();
  }
}
