// Audio source part: the game-side model of one channel. The mixer reads it; headless runs trace it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

struct AudioCommand {
  enum class Op { Play, Stop, OneShot };
  Op op;
  std::string clip;  // for OneShot; Play uses the source's clip at that moment
};

struct AudioSource {
  std::string clip;        // clip name ("" = none)
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool playing = false;
  std::string channel;     // trace label: "effect", "loop", "loop2", "music" or ""
  std::vector<AudioCommand> pending;  // taken by the mixer each frame
};

}  // namespace rt
