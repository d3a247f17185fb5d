/*
 * Tests OrderedWork<std::string>::Run. It computes items 0..count-1 with compute functions from a
 * MakeCompute factory, at most one per worker, and hands each result to consume in index order on
 * the calling thread. Only a window of items may be started beyond the one being consumed. The
 * tests also show that a StopFlag ends a run soon with Stopped and that consume returning false
 * ends it with Ended. Exceptions from making a compute function or computing an item reach the
 * caller, after the earlier items have been consumed.
 */
#include "base/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace panelcraft {
namespace {

using namespace std::chrono_literals;
using Work = OrderedWork<std::string>;

// Items that take uneven times, so that later items are often done before
// earlier ones.
std::chrono::microseconds Uneven(size_t i) { return std::chrono::microseconds((i * 7919) % 13 * 150); }

// Counts what the workers do, to check the bounds of a run.
struct Counters {
  // Compared with the worker count to show each worker makes at most one compute function.
  std::atomic<int> Made{0};      // compute functions made
  std::atomic<size_t> Taken{0};  // items started
  std::atomic<size_t> Consumed{0};
  // High-water mark of Taken minus Consumed, raised by the compare-exchange loop in the compute
  // function.
  std::atomic<size_t> MostAhead{0};  // the most items started and not yet consumed
  // Set once any item is computed off the calling thread.
  std::atomic<bool> OtherThread{false};
};

Work::MakeCompute Maker(Counters& counters, std::thread::id caller) {
  return [&counters, caller]() -> Work::Compute {
    ++counters.Made;
    // Each compute function gets its own string. Every result ending in "w" shows that this state
    // lives as long as its items.
    auto own = std::make_shared<std::string>("w");  // state of this worker only
    return [&counters, caller, own](size_t i) {
      // Counts the item just taken: 5 taken and 2 consumed give ahead 3.
      const size_t ahead = ++counters.Taken - counters.Consumed;
      // A failed compare_exchange_weak reloads most, so the loop ends once MostAhead is at least
      // ahead.
      for (size_t most = counters.MostAhead; ahead > most && !counters.MostAhead.compare_exchange_weak(most, ahead);) {
      }
      if (std::this_thread::get_id() != caller) counters.OtherThread = true;
      std::this_thread::sleep_for(Uneven(i));
      return std::to_string(i) + *own;
    };
  };
}

TEST(OrderedWork, ResultsReachTheConsumerInOrderOnItsThreadWithinTheWindow) {
  struct Case {
    int workers;
    size_t window;
    size_t count;
  };
  // A window of 0 takes the default of twice the workers. The last two cases run a single item and
  // no items.
  const Case cases[] = {{1, 0, 40}, {2, 0, 40}, {2, 1, 30}, {3, 2, 40}, {4, 0, 3}, {8, 0, 60}, {2, 0, 1}, {4, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.workers) + " workers, window " + std::to_string(c.window) + ", " +
                 std::to_string(c.count) + " items");
    Counters counters;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::string> got;
    bool consumerElsewhere = false;
    const OrderedEnd end = Work::Run(c.count, {c.workers, c.window, nullptr}, Maker(counters, caller),
                                     [&](size_t i, std::string&& item) {
                                       consumerElsewhere |= std::this_thread::get_id() != caller;
                                       // Indices arrive in order: each equals the number consumed
                                       // before it.
                                       EXPECT_EQ(i, got.size());
                                       got.push_back(std::move(item));
                                       ++counters.Consumed;
                                       return true;
                                     });
    EXPECT_EQ(end, OrderedEnd::Finished);
    std::vector<std::string> expected;
    for (size_t i = 0; i < c.count; ++i) expected.push_back(std::to_string(i) + "w");
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(consumerElsewhere);
    // For example, 2 workers with window 0 give a window of 4, so at most 5 items are ahead.
    const size_t window = c.window ? c.window : 2 * static_cast<size_t>(c.workers);
    // Started but not consumed: the window, and the one being consumed.
    EXPECT_LE(counters.MostAhead, window + 1);
    // With one worker or one item, everything runs on the calling thread with a single compute
    // function.
    const bool threaded = c.workers > 1 && c.count > 1;
    EXPECT_EQ(counters.OtherThread, threaded);
    EXPECT_LE(counters.Made, threaded ? c.workers : 1);
  }
}

TEST(OrderedWork, StopEndsTheRunSoonAndStartsNothingMore) {
  for (const int workers : {1, 2, 4}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    StopFlag stop{false};
    std::atomic<size_t> taken{0};
    size_t consumed = 0;
    std::chrono::steady_clock::time_point stoppedAt;
    const OrderedEnd end = Work::Run(
        100000, {workers, 0, &stop},
        [&]() -> Work::Compute {
          return [&](size_t i) {
            ++taken;
            std::this_thread::sleep_for(2ms);
            return std::to_string(i);
          };
        },
        [&](size_t, std::string&&) {
          // The consumer raises the stop at the 20th item and notes the time.
          if (++consumed == 20) {
            stop = true;
            stoppedAt = std::chrono::steady_clock::now();
          }
          return true;
        });
    const auto took = std::chrono::steady_clock::now() - stoppedAt;
    EXPECT_EQ(end, OrderedEnd::Stopped);
    EXPECT_EQ(consumed, 20u);
    // After the stop only the window and one more may already have started: with 4 workers, at
    // most 29 of the 100000 items.
    EXPECT_LE(taken.load(), 20u + 2 * static_cast<size_t>(workers) + 1);
    // Measured from the stop to the return of Run.
    EXPECT_LT(took, 100ms);
  }
}

TEST(OrderedWork, StopWhileTheConsumerWaitsForASlowItem) {
  StopFlag stop{false};
  std::thread stopper([&] {
    std::this_thread::sleep_for(30ms);
    stop = true;
  });
  const auto started = std::chrono::steady_clock::now();
  const OrderedEnd end = Work::Run(
      4, {2, 0, &stop},
      [&]() -> Work::Compute {
        return [&](size_t i) {
          // The first item is slow, but ends soon after the stop.
          for (int k = 0; k < 1000 && i == 0 && !stop; ++k) std::this_thread::sleep_for(1ms);
          return std::to_string(i);
        };
      },
      [](size_t, std::string&&) { return true; });
  stopper.join();
  EXPECT_EQ(end, OrderedEnd::Stopped);
  // This is far less than the second item 0 would take without the stop.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
}

TEST(OrderedWork, FailuresReachTheConsumerInTheirPlace) {
  struct Case {
    const char* name;
    int workers;
    bool makeFails;  // the worker's state cannot be made, else item 5 fails
    bool consumeEnds;  // consume refuses item 5 instead
  };
  const Case cases[] = {
      {"item fails on one thread", 1, false, false},     {"item fails on workers", 3, false, false},
      {"worker not made on one thread", 1, true, false}, {"workers not made", 2, true, false},
      {"consumer ends on workers", 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<size_t> got;
    std::string failure;
    OrderedEnd end = OrderedEnd::Finished;
    try {
      end = Work::Run(
          12, {c.workers, 0, nullptr},
          [&]() -> Work::Compute {
            // Making the compute function throws, so no item can be computed.
            if (c.makeFails) throw std::runtime_error("no face");
            return [&](size_t i) {
              std::this_thread::sleep_for(Uneven(i));
              if (i == 5 && !c.consumeEnds) throw std::runtime_error("item 5");
              return std::to_string(i);
            };
          },
          [&](size_t i, std::string&&) {
            // Refusing item 5 ends the run without an exception.
            if (c.consumeEnds && i == 5) return false;
            got.push_back(i);
            return true;
          });
    } catch (const std::runtime_error& e) {
      failure = e.what();
    }
    // A make failure surfaces before anything is consumed. A refusal gives Ended after items 0..4.
    // A failed item is rethrown after 0..4 are consumed, and nothing after it is.
    if (c.makeFails) {
      EXPECT_EQ(failure, "no face");
      EXPECT_TRUE(got.empty());
    } else if (c.consumeEnds) {
      EXPECT_EQ(end, OrderedEnd::Ended);
      EXPECT_EQ(got, (std::vector<size_t>{0, 1, 2, 3, 4}));
    } else {
      EXPECT_EQ(failure, "item 5");
      EXPECT_EQ(got, (std::vector<size_t>{0, 1, 2, 3, 4}));
    }
  }
}

}  // namespace
}  // namespace panelcraft
