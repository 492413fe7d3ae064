// The house adverts' campaign: they promote the newest recipe the player can open, and their
// button takes the player there (the settings component's houseAdvert does the going).
#pragma once

namespace rt { class Engine; }

// Called by the scenes that show the banner (the main menu and the loading screen) as they start.
void startHouseCampaign(rt::Engine& engine);
