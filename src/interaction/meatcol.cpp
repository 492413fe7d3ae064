/*
 * Passes each contact to dropOn() with this component's tag, target and method name; the last
 * argument is true only on objects named knife or spoon22.
 */
#include "interaction/meatcol.h"

#include "interaction/drop_trigger.h"

void meatcol::onContact(rt::Obj other) {
  const std::string& n = object().name();
  dropOn(*this, other, forcollision, sequnce, function, n == "knife" || n == "spoon22");
}

void meatcol::describe(rt::TypeBuilder<meatcol>& b) {
  b.field("sequnce", &meatcol::sequnce)
      .field("forcollision", &meatcol::forcollision)
      .methodName("function", &meatcol::function, "sequnce");
}
