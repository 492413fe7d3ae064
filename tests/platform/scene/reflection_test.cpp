/*
 * Checks that components can be described and called by name at run time. The first test reads the
 * type table directly; the others load one small scene and send messages, call a method directly
 * or schedule delayed calls. Results are read from two places: the hook log, which shows what the
 * probes ran, and the traced "call" events, which also record names that were not found.
 */
#include <gtest/gtest.h>

#include "support/test_engine.h"

using namespace rt;
using testsupport::hookLog;
using testsupport::Probe;
using testsupport::TestEngine;

namespace {
// Both components sit on one object, so the label in front of each log entry is what tells which
// of them answered.
const char* kTwoProbes = R"({"objects": [
  {"name": "box", "components": [{"type": "Probe", "fields": {"label": "first"}},
                                 {"type": "PointerProbe", "fields": {"label": "second"}}]},
  {"name": "plain"}]})";
}

TEST(Reflection, TypeTableFindsFieldsAndMethodsByName) {
  TestEngine t;
  const TypeInfo* probe = t->registry().find("Probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->field("count")->kind, FieldKind::Int);
  EXPECT_EQ(probe->field("button")->needs, Needs::Button);
  EXPECT_EQ(probe->field("call")->methodOnField, "target");
  EXPECT_TRUE(probe->method("Ping")->call0);
  // "Take" has only the one-argument form, which is why sending it without an argument counts as
  // missing in a later test.
  EXPECT_FALSE(probe->method("Take")->call0);
  EXPECT_TRUE(probe->method("Take")->call1);
  EXPECT_EQ(probe->field("nope"), nullptr);
  EXPECT_EQ(probe->method("ping"), nullptr);  // names are case-sensitive
  EXPECT_EQ(t->registry().find("probe"), nullptr);
  EXPECT_EQ(t->registry().names(), (std::vector<std::string>{"PointerProbe", "Probe"}));
}

TEST(Reflection, MessageReachesPrivateMethodsOfEveryComponentThatHasThemAndIsTracedOnce) {
  TestEngine t;
  ASSERT_TRUE(t.loadJson(kTwoProbes));
  // Loading has already logged the create hooks; without this clear they would precede the entries
  // compared below.
  hookLog().clear();
  Obj box = t.world().find("box");
  EXPECT_TRUE(t.world().sendMessage(box, "Ping"));
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"first:Ping", "second:Ping"}));
  const auto calls = t.events("call");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["obj"], "box");
  EXPECT_EQ(calls[0]["method"], "Ping");
  EXPECT_FALSE(calls[0].contains("missing"));

  // With an argument only the component that has the method gets it.
  hookLog().clear();
  EXPECT_TRUE(t.world().sendMessage(box, "Take", 7));
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"first:Take 7"}));
  EXPECT_EQ(box.get<Probe>()->taken, 7);
}

TEST(Reflection, UnknownNamesAreTracedAsMissingAndDoNothing) {
  TestEngine t;
  ASSERT_TRUE(t.loadJson(kTwoProbes));
  hookLog().clear();
  World& w = t.world();
  Obj box = w.find("box");
  struct Case { const char* what; bool result; };
  // The calls run here, in order, while the array is being filled; the loop below only checks
  // their stored results.
  const Case cases[] = {
      {"misspelt name", w.sendMessage(box, "ping")},
      {"object without components", w.sendMessage(w.find("plain"), "Ping")},
      {"destroyed object", w.sendMessage(Obj{}, "Ping")},
      {"argument-only method without one", w.sendMessage(box, "Take")},
      {"direct call", w.callMethod(*box.get<Probe>(), "Nope")},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.result) << c.what;
  EXPECT_TRUE(hookLog().empty());
  const auto calls = t.events("call");
  ASSERT_EQ(calls.size(), 5u);
  for (const auto& c : calls) EXPECT_EQ(c.value("missing", false), true) << c.dump();

  // A delayed call of a missing name is refused at once and schedules nothing.
  box.get<Probe>()->invoke("Nope", 0.1);
  // Read before any step, so the zero shows that nothing was queued, not that a queued call has
  // already run.
  EXPECT_EQ(t->timeline().pendingCount(), 0u);
  EXPECT_EQ(t.events("call").back()["method"], "Nope");
  EXPECT_EQ(t.events("call").back()["missing"], true);
}

TEST(Reflection, DelayedCallFiresOnGameTimeThroughTheMethodTable) {
  TestEngine t;
  ASSERT_TRUE(t.loadJson(kTwoProbes));
  // Lets the start hooks run before the log is cleared, so that the later checks for an empty log
  // hold.
  t.step();
  hookLog().clear();
  Probe* p = t.world().find("box").get<Probe>();
  p->invoke("Ping", 0.25);
  t.stepFor(0.2);
  EXPECT_TRUE(hookLog().empty());
  t->setTimeScale(0);  // paused: game time stands still
  t.stepFor(1.0);
  EXPECT_TRUE(hookLog().empty());
  t->setTimeScale(1);
  // Game time reaches 0.2 + 0.1 = 0.3, past the 0.25 asked for; the paused second adds nothing.
  t.stepFor(0.1);
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"first:Ping"}));  // only the component that asked
  EXPECT_EQ(t.events("call").back()["method"], "Ping");
}
