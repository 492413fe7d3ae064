// The step both drop triggers share.
#pragma once
#include <string>

#include "platform/scene/component.h"

// If `other` carries `tag`: remove the item's shape, hide its hints (of knifedrag when
// `toolHints`, else of dragmain) and send `method` to `receiver`. An item whose shape is
// already gone ignores further contacts, so one drop can never fire twice.
void dropOn(rt::Component& trigger, rt::Obj other, const std::string& tag, rt::Obj receiver,
            const std::string& method, bool toolHints);
