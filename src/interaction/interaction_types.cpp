/*
 * Registers the interaction components, tying a string name to each class. Lookups by type name
 * depend on these strings: a reference such as "dragmain.indi1" resolves only while the class is
 * registered as "dragmain", so renaming one breaks the references to it.
 */
#include "interaction/interaction_types.h"

#include "interaction/HintLook.h"
#include "interaction/MyButton.h"
#include "interaction/dragmain.h"
#include "interaction/eat.h"
#include "interaction/forcol.h"
#include "interaction/knifedrag.h"
#include "interaction/meatcol.h"
#include "interaction/onempoff.h"
#include "interaction/onshapes.h"
#include "interaction/turnoff.h"
#include "platform/scene/reflection.h"

void registerInteractionTypes(rt::Registry& registry) {
  registry.add<dragmain>("dragmain");
  registry.add<forcol>("forcol");
  registry.add<meatcol>("meatcol");
  registry.add<knifedrag>("knifedrag");
  registry.add<MyButton>("MyButton");
  registry.add<turnoff>("turnoff");
  registry.add<onshapes>("onshapes");
  registry.add<onempoff>("onempoff");
  registry.add<eat>("eat");
  registry.add<HintLook>("HintLook");
}
