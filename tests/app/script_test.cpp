/*
 * Checks the script parser alone, with no engine: text goes in, and either a list of events or an
 * error naming the line comes out. The bad scripts cover the form of a single line as well as
 * rules that span lines, namely that time may not run backwards and that presses and releases must
 * alternate. The names in the scripts need not exist, since they are just stored as text here.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/script.h"

namespace {

struct BadScript {
  const char* text;
  int line;
  const char* mentions;
};

TEST(Script, RejectsMalformedLinesNamingTheLine) {
  const BadScript cases[] = {
      {"{\"t\":1,\"down\":[0,0]\n{\"t\":2,\"up\":[0,0]", 1, "not valid JSON"},
      {"{\"t\":1,\"move\":[0,0]}\n[1,2]", 2, "JSON object"},
      {"{\"move\":[0,0]}", 1, "missing \"t\""},
      {"{\"t\":\"1\",\"move\":[0,0]}", 1, "\"t\""},
      {"{\"t\":-0.5,\"move\":[0,0]}", 1, "\"t\""},
      {"{\"t\":1,\"move\":[0,0],\"speed\":2}", 1, "unknown key \"speed\""},
      {"{\"t\":1}", 1, "exactly one"},
      {"{\"t\":1,\"move\":[0,0],\"tap\":\"a\"}", 1, "exactly one"},
      {"{\"t\":1,\"move\":[0]}", 1, "[x, y]"},
      {"{\"t\":1,\"move\":[0,\"1\"]}", 1, "[x, y]"},
      {"{\"t\":1,\"key\":\"home\"}", 1, "unknown key \"home\""},
      {"{\"t\":1,\"key\":3}", 1, "\"key\""},
      {"{\"t\":1,\"tap\":\"\"}", 1, "non-empty"},
      {"{\"t\":1,\"tap\":5}", 1, "non-empty"},
      {"{\"t\":1,\"drag\":\"a\"}", 1, "\"to\""},
      {"{\"t\":1,\"drag\":\"a\",\"to\":\"b\",\"seconds\":-1}", 1, "\"seconds\""},
      {"{\"t\":1,\"tap\":\"a\",\"to\":\"b\"}", 1, "belong to \"drag\""},
      {"{\"t\":2,\"move\":[0,0]}\n\n{\"t\":1,\"move\":[0,0]}", 3, "backwards"},
      {"{\"t\":1,\"down\":[0,0]}\n{\"t\":2,\"down\":[0,0]}", 2, "already down"},
      {"{\"t\":1,\"up\":[0,0]}", 1, "not down"},
      {"{\"t\":1,\"down\":[0,0]}\n{\"t\":2,\"tap\":\"a\"}", 2, "already down"},
  };
  for (const BadScript& c : cases) {
    std::istringstream in(c.text);
    std::vector<app::ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(app::parseScript(in, "s.txt", events, error)) << c.text;
    const std::string where = "s.txt line " + std::to_string(c.line) + ": ";
    // Searching backwards from position 0 can match just at the start, so this requires the
    // message to begin with the label and line.
    EXPECT_EQ(error.rfind(where, 0), 0u) << c.text << " -> " << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(Script, ReadsEveryActionAndSkipsBlankLines) {
  std::istringstream in(
      "{\"t\":1.0,\"down\":[1,-2]}\n"
      "{\"t\":1.1,\"move\":[1.5,-2]}\n"
      "\n"
      "{\"t\":1.2,\"up\":[2,-2]}\n"
      "{\"t\":2,\"key\":\"back\"}\n"
      "{\"t\":3,\"tap\":\"mainmenu.play\"}\n"
      "{\"t\":4,\"drag\":\"EmOnPart1.oil\",\"to\":\"pan\",\"seconds\":0.8}\n"
      "{\"t\":4,\"drag\":\"a/b\",\"to\":\"select[1]\"}\n");
  std::vector<app::ScriptEvent> ev;
  std::string error;
  ASSERT_TRUE(app::parseScript(in, "s", ev, error)) << error;
  // Eight lines with one blank leave seven events. The last two share t = 4, which is allowed:
  // times may repeat but not decrease.
  ASSERT_EQ(ev.size(), 7u);
  using K = app::ScriptEvent::Kind;
  EXPECT_EQ(ev[0].kind, K::Down);
  EXPECT_FLOAT_EQ(ev[0].point.y, -2);
  EXPECT_EQ(ev[1].kind, K::Move);
  EXPECT_EQ(ev[2].kind, K::Up);
  EXPECT_EQ(ev[2].line, 4);
  EXPECT_EQ(ev[3].kind, K::Key);
  EXPECT_EQ(ev[4].kind, K::Tap);
  EXPECT_EQ(ev[4].name, "mainmenu.play");
  EXPECT_EQ(ev[5].kind, K::Drag);
  EXPECT_EQ(ev[5].to, "pan");
  EXPECT_DOUBLE_EQ(ev[5].seconds, 0.8);
  EXPECT_DOUBLE_EQ(ev[6].seconds, 0.6);  // the default glide
}

}  // namespace
