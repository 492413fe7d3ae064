/*
 * Maps present paths to their names and back; parsing tries each path against the same naming
 * function, and an unknown name leaves `out` untouched.
 */
#include "platform/backend.h"

namespace rt {

const char* presentPathName(PresentPath path) {
  switch (path) {
    case PresentPath::Gpu: return "gpu";
    case PresentPath::Software: return "software";
    case PresentPath::Auto: break;
  }
  return "auto";
}

bool parsePresentPath(const std::string& name, PresentPath& out) {
  for (PresentPath p : {PresentPath::Auto, PresentPath::Gpu, PresentPath::Software}) {
    if (name == presentPathName(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

}  // namespace rt
