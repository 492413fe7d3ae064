/*
 * Carries out a drop in a fixed order: check the tag and shape, remove the shape, hide the hints,
 * then notify the receiver.
 */
#include "interaction/drop_trigger.h"

#include "interaction/dragmain.h"
#include "interaction/knifedrag.h"
#include "platform/scene/world.h"

void dropOn(rt::Component& trigger, rt::Obj other, const std::string& tag, rt::Obj receiver,
            const std::string& method, bool toolHints) {
  rt::Obj item = trigger.object();
  if (other.tag() != tag || !item.shape()) return;
  item.destroyShape();
  if (toolHints) {
    if (auto* k = item.get<knifedrag>()) {
      k->indi1.setActive(false);
      k->indi2.setActive(false);
    }
  } else if (auto* d = item.get<dragmain>()) {
    d->indi1.setActive(false);
    d->indi2.setActive(false);
  }
  // Comes last, so the receiver's method runs with the hints already hidden.
  if (!method.empty()) trigger.world().sendMessage(receiver, method);
}
