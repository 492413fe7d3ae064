// Small shared helpers of the pointer components.
#pragma once
#include "platform/scene/object.h"

// A draggable ignores the pointer while paused or while a stage chain holds the lock.
bool pointerBlocked();
// Call a by-name method of the first component of `target` whose type is `typeName`,
// through the world so the call is traced. False when there is no such component.
bool callOn(rt::Obj target, const char* typeName, const char* method);
// An item let go off target says so as it jumps home; a press and release in place is silent.
void soundGoingHome(rt::Obj item, rt::Vec3 home);
