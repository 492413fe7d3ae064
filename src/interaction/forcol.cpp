/*
 * Forwards contacts to dropOn with the tag "plate" and the hints of dragmain.
 */
#include "interaction/forcol.h"

#include "interaction/drop_trigger.h"

void forcol::onContact(rt::Obj other) { dropOn(*this, other, "plate", sequnce, function, false); }

void forcol::describe(rt::TypeBuilder<forcol>& b) {
  b.field("sequnce", &forcol::sequnce).methodName("function", &forcol::function, "sequnce");
}
