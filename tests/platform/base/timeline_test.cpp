#include "platform/base/timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Log {
  rt::Timeline& tl;
  std::vector<std::string> what;
  std::vector<double> at;
  std::function<void()> note(std::string w) {
    return [this, w] {
      what.push_back(w);
      at.push_back(tl.now());
    };
  }
};

TEST(Timeline, RunsItemsByInstantThenScheduleOrderAtTheirOwnInstants) {
  rt::Timeline tl;
  Log log{tl, {}, {}};
  tl.scheduleAt(0.3, 0, log.note("c"));
  tl.scheduleAt(0.1, 0, log.note("a"));
  tl.scheduleAt(0.3, 0, log.note("d"));
  tl.scheduleAt(0.2, 0, log.note("b"));
  tl.scheduleAt(0.7, 0, log.note("later"));
  std::vector<double> before;
  tl.advanceTo(0.5, [&](double t) { before.push_back(t); });
  EXPECT_EQ(log.what, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(log.at, (std::vector<double>{0.1, 0.2, 0.3, 0.3}));
  EXPECT_EQ(before, log.at);  // the hook sees each item's instant just before it runs
  EXPECT_EQ(tl.now(), 0.5);
  EXPECT_EQ(tl.pendingCount(), 1u);
}

// What a callback schedules counts from its own instant and runs in the same advance when due.
TEST(Timeline, ItemsScheduledFromACallbackStartAtItsInstant) {
  rt::Timeline tl;
  Log log{tl, {}, {}};
  tl.scheduleAt(0.25, 0, [&] {
    log.note("first")();
    tl.scheduleIn(0.5, 0, log.note("chained"));
    tl.scheduleIn(0, 0, log.note("at once"));
  });
  tl.advanceTo(1.0);
  EXPECT_EQ(log.what, (std::vector<std::string>{"first", "at once", "chained"}));
  EXPECT_EQ(log.at, (std::vector<double>{0.25, 0.25, 0.75}));
  // Outside an advance, "now" is where the last advance stopped. A time before it is a
  // programmer's mistake: debug builds stop on it; release clamps it to now.
#ifdef NDEBUG
  tl.scheduleAt(0.1, 0, log.note("late"));
  tl.advanceTo(1.0);
  EXPECT_EQ(log.at.back(), 1.0);
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(tl.scheduleAt(0.1, 0, log.note("late")), "in the past");
#endif
}

TEST(Timeline, CancelAndCancelOwner) {
  rt::Timeline tl;
  Log log{tl, {}, {}};
  const rt::EventId a = tl.scheduleAt(0.1, 7, log.note("a"));
  tl.scheduleAt(0.2, 7, log.note("b"));
  tl.scheduleAt(0.3, 8, log.note("c"));
  const rt::EventId d = tl.scheduleAt(0.4, 0, log.note("d"));
  tl.cancel(d);
  tl.cancel(d);  // twice is harmless
  EXPECT_FALSE(tl.pending(d));
  EXPECT_TRUE(tl.pending(a));
  tl.cancelOwner(7);
  EXPECT_EQ(tl.pendingCount(), 1u);
  tl.advanceTo(1);
  EXPECT_EQ(log.what, std::vector<std::string>{"c"});
  EXPECT_FALSE(tl.pending(a));
  tl.cancel(a);  // stale id after the slot may have been reused: nothing happens
}

// A callback cancelling a later item of the same advance stops it.
TEST(Timeline, CancelFromInsideAnAdvance) {
  rt::Timeline tl;
  Log log{tl, {}, {}};
  rt::EventId victim;
  tl.scheduleAt(0.1, 0, [&] { tl.cancel(victim); });
  victim = tl.scheduleAt(0.1, 0, log.note("victim"));
  tl.scheduleAt(0.2, 0, log.note("survivor"));
  tl.advanceTo(1);
  EXPECT_EQ(log.what, std::vector<std::string>{"survivor"});
}

// A slot freed by a cancel is handed out once only: later items each run exactly once.
TEST(Timeline, CancelledSlotsAreReusedOnce) {
  rt::Timeline tl;
  Log log{tl, {}, {}};
  for (int i = 0; i < 3; ++i) tl.cancel(tl.scheduleAt(0.1, 0, log.note("cancelled")));
  tl.advanceTo(0.5);
  for (int i = 0; i < 6; ++i) tl.scheduleAt(0.6 + 0.01 * i, 0, log.note(std::to_string(i)));
  tl.advanceTo(1);
  EXPECT_EQ(log.what, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(tl.pendingCount(), 0u);
}

// Rescheduling moves an item but keeps its place among ties; rescheduling twice or after a
// cancel leaves exactly one (or no) run.
TEST(Timeline, RescheduleKeepsTieOrder) {
  rt::Timeline tl;
  Log log{tl, {}, {}};
  rt::EventId first = tl.scheduleAt(0.1, 3, log.note("first"));
  tl.scheduleAt(0.5, 3, log.note("second"));
  first = tl.reschedule(first, 0.3);
  first = tl.reschedule(first, 0.5);
  EXPECT_TRUE(tl.pending(first));
  const rt::EventId gone = tl.scheduleAt(0.2, 0, log.note("gone"));
  tl.cancel(gone);
  EXPECT_TRUE(tl.reschedule(gone, 0.4).isNone());
  tl.advanceTo(1);
  EXPECT_EQ(log.what, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(log.at, (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(tl.pendingCount(), 0u);

  // It keeps its owner too.
  const rt::EventId owned = tl.reschedule(tl.scheduleAt(2, 9, log.note("owned")), 3);
  tl.cancelOwner(9);
  EXPECT_FALSE(tl.pending(owned));
}

// Before each item runs, the look-ahead hears the tags of the next ones in the order they will
// run; a moved item keeps its tag, and an item without one is passed over.
TEST(Timeline, LookAheadHearsTheComingTagsInRunOrder) {
  struct Heard : rt::Timeline::LookAhead {
    std::vector<std::pair<uint32_t, uint32_t>> tags;  // (tag, distance)
    void ahead(uint32_t tag, uint32_t distance) override { tags.emplace_back(tag, distance); }
  } heard;
  rt::Timeline tl;
  tl.setLookAhead(&heard);
  std::vector<std::vector<std::pair<uint32_t, uint32_t>>> perItem;
  auto item = [&] {
    perItem.push_back(heard.tags);
    heard.tags.clear();
  };
  // A bucket ahead of the current one, so it is sorted once it comes up.
  tl.scheduleAt(1.003, 0, item, 3);
  tl.scheduleAt(1.001, 0, item, 1);
  const rt::EventId moved = tl.scheduleAt(1.0001, 0, item, 9);
  tl.scheduleAt(1.002, 0, item);  // untagged
  tl.scheduleAt(1.004, 0, item, 4);
  tl.scheduleAt(1.005, 0, item, 5);
  tl.scheduleAt(1.006, 0, item, 6);
  tl.reschedule(moved, 1.0035);
  tl.advanceTo(1.01);
  using V = std::vector<std::pair<uint32_t, uint32_t>>;
  ASSERT_EQ(perItem.size(), 7u);
  EXPECT_EQ(perItem[0], (V{{3, 2}, {9, 3}, {4, 4}}));  // the next is the untagged one
  EXPECT_EQ(perItem[1], (V{{3, 1}, {9, 2}, {4, 3}, {5, 4}}));
  EXPECT_EQ(perItem[2], (V{{9, 1}, {4, 2}, {5, 3}, {6, 4}}));
  EXPECT_EQ(perItem[4], (V{{5, 1}, {6, 2}}));
  EXPECT_TRUE(perItem[6].empty());
  tl.setLookAhead(nullptr);
}

// A long run against a plain sorted model: items far past the next seconds, items from
// callbacks due at once, in the same frame and much later, ties on the instant, cancels,
// reschedules and whole owners cancelled, advanced a frame at a time and sometimes in long
// strides. Every item runs once, in instant then schedule order, at its own instant.
TEST(Timeline, LongRunsMatchASortedModel) {
  rt::Timeline tl;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  struct Due { double at; uint64_t order; int name; uint64_t owner; };
  std::vector<Due> model;   // pending, by (at, order) once sorted
  std::vector<std::pair<double, int>> ran, expected;
  std::vector<std::pair<rt::EventId, int>> handles;
  uint64_t order = 0;
  int names = 0;
  std::function<void(double)> add = [&](double at) {
    const int name = names++;
    const uint64_t owner = next() % 32;  // 0: none
    model.push_back({at, ++order, name, owner});
    handles.emplace_back(tl.scheduleAt(at, owner, [&, name] {
      ran.emplace_back(tl.now(), name);
      // Some items schedule more: at once, within the frame, or seconds to minutes ahead.
      switch (next() % 6) {
        case 0: add(tl.now()); break;
        case 1: add(tl.now() + 0.004); break;
        case 2: add(tl.now() + (next() % 1000) / 100.0); break;
        case 3: add(tl.now() + 20 + (next() % 100)); break;
        default: break;
      }
    }), name);
  };
  // Ties: many items on the same few instants.
  for (int i = 0; i < 400; ++i) add(i % 3 == 0 ? 1.0 : (next() % 30000) / 1000.0);
  // What items schedule while the timeline runs is in the model by then, so the model runs
  // everything due at once.
  auto runModel = [&](double target) {
    std::sort(model.begin(), model.end(),
              [](const Due& a, const Due& b) { return std::tie(a.at, a.order) < std::tie(b.at, b.order); });
    size_t k = 0;
    for (; k < model.size() && model[k].at <= target; ++k) expected.emplace_back(model[k].at, model[k].name);
    model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(k));
  };
  double t = 0;
  int cancels = 0;
  for (int frame = 0; frame < 4000; ++frame) {
    t += frame % 500 == 499 ? 17.5 : 1.0 / 60;
    // Cancel or move a few pending items.
    for (int k = 0; k < 2 && !handles.empty(); ++k) {
      auto& [id, name] = handles[next() % handles.size()];
      if (!tl.pending(id)) continue;
      auto m = std::find_if(model.begin(), model.end(), [n = name](const Due& d) { return d.name == n; });
      ASSERT_NE(m, model.end());
      if (next() % 2) {
        tl.cancel(id);
        model.erase(m);
      } else {
        m->at = std::max(m->at, tl.now()) + (next() % 5000) / 100.0;
        id = tl.reschedule(id, m->at);  // keeps its order among ties
      }
    }
    // Now and then one owner's items all go.
    if (next() % 400 == 0) {
      const uint64_t owner = 1 + next() % 31;
      tl.cancelOwner(owner);
      ++cancels;
      std::erase_if(model, [owner](const Due& d) { return d.owner == owner; });
      ASSERT_EQ(tl.pendingCount(), model.size()) << "frame " << frame;
    }
    tl.advanceTo(t);
    runModel(t);
    ASSERT_EQ(ran.size(), expected.size()) << "frame " << frame;
  }
  EXPECT_EQ(ran, expected);
  EXPECT_GT(ran.size(), 300u) << "cancels " << cancels;
  EXPECT_EQ(tl.pendingCount(), model.size());
}

}  // namespace
