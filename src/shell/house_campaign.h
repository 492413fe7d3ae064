// The house adverts' campaign: they promote the first recipe the player can open and has not
// cooked yet (else one to cook again), never the one already loading; their
// button takes the player there (the settings component's houseAdvert does the going).
#pragma once

namespace rt { class Engine; }

// Called by the scenes that show the banner (the main menu and the loading screen) as they start.
void startHouseCampaign(rt::Engine& engine);
