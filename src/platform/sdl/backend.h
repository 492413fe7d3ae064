// The SDL back end: the only code that includes SDL. It provides the window of
// platform/backend.h with a renderer, input events, an audio device fed by the runtime's mixer,
// and offscreen drawing to PNG.
#pragma once
#include "platform/backend.h"
