// Ogg Vorbis reader: decoded whole into the mono samples the mixer plays, or, for a long mono
// clip at kClipRate (the music), kept as it is to be streamed.
#pragma once
#include <string>

#include "platform/audio/clip.h"

namespace rt {

bool loadOgg(const std::string& path, ClipData& out, std::string& error);
// The same from bytes in memory; `path` only names them in errors.
bool decodeOgg(std::string bytes, const std::string& path, ClipData& out, std::string& error);

}  // namespace rt
