/*
 * Checks where an emitted event ends up and in what shape: a line in a file, a kept JSON line or a
 * call to a listener. Each test owns its rt::Trace, sets a fixed or stepped clock where the stamp
 * matters, emits a few events and compares the result. An outlet has to be attached before the
 * emit, since an event sent without one is dropped.
 */
#include "platform/base/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing trace shows up as a text
// mismatch.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Trace, LineLeadsWithStampAndKindAndRoundsStampToMilliseconds) {
  struct Case { double t; const char* stamp; };
  const Case cases[] = {
      {0.0, "0"},         {0.0004, "0"},         {1.23456, "1.235"}, {2.1, "2.1"},
      {4.149999999, "4.15"}, {4.1500000001, "4.15"}, {10.0, "10"},     {12345.678901, "12345.679"},
  };
  const testsupport::TempDir tmp("trace_test");
  const std::string dir = tmp.str();
  const std::string path = dir + "/trace.jsonl";
  std::string expected;
  {
    // The inner block destroys the trace, and so closes its file, before the text is compared.
    rt::Trace trace;
    ASSERT_TRUE(trace.open(path));
    double now = 0;
    trace.setClock([&] { return now; });
    for (const Case& c : cases) {
      now = c.t;
      // "zeta" sorts after "t" and "ev" would sort first: the order must not follow the alphabet.
      trace.emit("tick", {{"zeta", 1}, {"alpha", "a"}});
      expected += std::string("{\"t\":") + c.stamp + ",\"ev\":\"tick\",\"alpha\":\"a\",\"zeta\":1}\n";
    }
  }
  EXPECT_EQ(readFile(path), expected);
}

TEST(Trace, FieldsCannotOverrideStampOrKindAndBadTextDoesNotThrow) {
  rt::Trace trace;
  trace.keepLines(true);
  trace.setClock([] { return 1.5; });
  EXPECT_NO_THROW(trace.emit("url", {{"t", 99}, {"ev", "other"}, {"url", std::string("bad \xff byte")}}));
  ASSERT_EQ(trace.lines().size(), 1u);
  const nlohmann::json& line = trace.lines()[0];
  EXPECT_EQ(line["t"], 1.5);
  EXPECT_EQ(line["ev"], "url");
  EXPECT_TRUE(line.contains("url"));
}

TEST(Trace, KeptLinesAndListenersSeeEveryEventWithRoundedStamp) {
  rt::Trace trace;
  EXPECT_FALSE(trace.enabled());
  trace.emit("ignored");  // nowhere to go: nothing happens
  trace.keepLines(true);
  std::vector<nlohmann::json> seen;
  trace.addListener([&](const nlohmann::json& j) { seen.push_back(j); });
  // In doubles this sum is 0.30000000000000004, so the exact match with 0.3 below holds only if
  // the stamp was rounded.
  trace.setClock([] { return 0.1 + 0.2; });
  trace.emit("quit");
  trace.emit("setting", {{"key", "Music"}, {"v", 1}});
  ASSERT_EQ(trace.lines().size(), 2u);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(trace.lines()[0], (nlohmann::json{{"t", 0.3}, {"ev", "quit"}}));
  EXPECT_EQ(seen[1], (nlohmann::json{{"t", 0.3}, {"ev", "setting"}, {"key", "Music"}, {"v", 1}}));
  trace.clearLines();
  EXPECT_TRUE(trace.lines().empty());
}

TEST(Trace, ListenerMayAddListenerWhileCalled) {
  rt::Trace trace;
  int late = 0;
  trace.addListener([&](const nlohmann::json&) {
    // Twenty additions in the middle of a call would make a plain vector move its elements under
    // whoever is walking it.
    for (int i = 0; i < 20; ++i) trace.addListener([&](const nlohmann::json&) { ++late; });
  });
  trace.emit("a");
  trace.emit("b");
  // The twenty added during "a" must hear "b". Whether a new listener also hears the event that
  // added it is left open, hence "at least".
  EXPECT_GE(late, 20);
}

TEST(Trace, FinishedLinesReachTheFileWhileTheRunGoesOn) {
  const testsupport::TempDir tmp("trace_test");
  const std::string dir = tmp.str();
  const std::string path = dir + "/live.jsonl";
  rt::Trace trace;
  ASSERT_TRUE(trace.open(path));
  trace.emit("quit");
  // A run killed now must still leave the line behind.
  EXPECT_EQ(readFile(path), "{\"t\":0,\"ev\":\"quit\"}\n");
}

TEST(Trace, OpenFailsCleanlyOnUnwritablePathAndEmptyPathMeansNowhere) {
  rt::Trace trace;
  EXPECT_FALSE(trace.open("/nonexistent-folder-for-trace-test/x.jsonl"));
  EXPECT_FALSE(trace.enabled());
  // An empty path counts as success, yet leaves the trace disabled.
  EXPECT_TRUE(trace.open(""));
  EXPECT_FALSE(trace.enabled());
  EXPECT_NO_THROW(trace.emit("x"));
}

}  // namespace
