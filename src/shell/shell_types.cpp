#include "shell/shell_types.h"

#include "platform/scene/reflection.h"
#include "shell/AdsConsent.h"
#include "shell/LoadingBar.h"
#include "shell/SettingPopup.h"
#include "shell/load.h"
#include "shell/mainmenu.h"
#include "shell/selectionmain.h"

// The game shell's components: settings panel, scene flow, menu, selection, consent gate.
void registerShellTypes(rt::Registry& registry) {
  registry.add<SettingPopup>("SettingPopup");
  registry.add<load>("load");
  registry.add<mainmenu>("mainmenu");
  registry.add<selectionmain>("selectionmain");
  registry.add<AdsConsent>("AdsConsent");
  registry.add<LoadingBar>("LoadingBar");
}
