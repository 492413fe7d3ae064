/*
 * Keeps the shared record and the trace its writes are reported to; without an attached trace a
 * write still changes the value.
 */
#include "core/GameManager.h"

#include "platform/base/trace.h"

namespace {
// Borrowed, not owned: attachTrace only stores the pointer, and both emitFlag overloads test it
// before use.
rt::Trace* gTrace = nullptr;
}

namespace game {

void emitFlag(const char* name, bool v) {
  if (gTrace) gTrace->emit("flag", {{"name", name}, {"v", v}});
}
void emitFlag(const char* name, int32_t v) {
  if (gTrace) gTrace->emit("flag", {{"name", name}, {"v", v}});
}

}  // namespace game

GameManager& GameManager::Instance() {
  static GameManager record;
  return record;
}

void GameManager::attachTrace(rt::Trace* trace) { gTrace = trace; }
rt::Trace* GameManager::trace() { return gTrace; }

void GameManager::reset() {
  GameManager& g = Instance();
  g.ForUI.resetSilently(false);
  g.ForPause.resetSilently(false);
  g.ForEscape.resetSilently(false);
  g.ForDrag.resetSilently(false);
  g.loading.resetSilently(0);
}
