/*
 * Turns a press on a scene object into a message to its target. Presses and hover changes are
 * ignored while UI is in the way, but a release restores the scale regardless.
 */
#include "interaction/MyButton.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/engine.h"

bool MyButton::uiInTheWay() const {
  return engine().pointerOverUi() || engine().uiHoldsSelection();
}

void MyButton::onPointerDown() {
  if (uiInTheWay()) return;
  playEffect(&SoundManager::buttonClick);
  // Disabled before the message goes out, so a target that enables the shape again is not
  // overruled.
  object().setShapeEnabled(false);
  // Paused: the click is heard and the button spent, but nothing happens.
  if (GameManager::Instance().ForPause) return;
  if (!methodName.empty()) {
    // Since -1 stands for no argument, it cannot itself be sent as one.
    if (parameterInt == -1)
      world().sendMessage(targetObject, methodName);
    else
      world().sendMessage(targetObject, methodName, parameterInt);
  }
  object().setLocalScale({1.02f, 1.02f, 1});
}

void MyButton::onPointerUp() { object().setLocalScale({1, 1, 1}); }

void MyButton::onPointerEnter() {
  if (!uiInTheWay()) object().setColor({0.9f, 0.9f, 0.9f, 1});
}

void MyButton::onPointerExit() {
  if (!uiInTheWay()) object().setColor({1, 1, 1, 1});
}

void MyButton::describe(rt::TypeBuilder<MyButton>& b) {
  b.field("targetObject", &MyButton::targetObject)
      .methodName("methodName", &MyButton::methodName, "targetObject")
      .field("parameterInt", &MyButton::parameterInt);
}
