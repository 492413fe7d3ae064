// A tap on a scene object that calls a named method on a target, with or without one integer,
// with press scale and hover tint.
#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

class MyButton : public rt::Component {
 public:
  rt::Obj targetObject;
  std::string methodName;
  int32_t parameterInt = -1;  // -1: call with no argument

  bool wantsPointer() const override { return true; }
  void onPointerDown() override;
  void onPointerUp() override;
  void onPointerEnter() override;
  void onPointerExit() override;

  static void describe(rt::TypeBuilder<MyButton>& b);

 private:
  bool uiInTheWay() const;
};
