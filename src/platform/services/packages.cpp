/*
 * Defines the source interface's destructor out of line, anchoring its vtable here.
 */
#include "platform/services/packages.h"

namespace rt {

ScenePackages::Source::~Source() = default;

}  // namespace rt
