// Small shared helpers of the pointer components.
#pragma once
#include "platform/scene/object.h"

// A draggable ignores the pointer while paused or while a stage chain holds the lock.
bool pointerBlocked();
// Call a by-name method of the first component of `target` whose type is `typeName`,
// through the world so the call is traced. False when there is no such component.
bool callOn(rt::Obj target, const char* typeName, const char* method);
