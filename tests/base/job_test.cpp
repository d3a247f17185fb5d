/*
 * Tests JobSink passing log lines and progress to every listener added so far, including a
 * listener added while another thread logs. Also tests Percent giving whole percents and 0 for an
 * unknown total, and Result and Status carrying either a value or a failure message.
 */
#include "base/job.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/result.h"

namespace panelcraft {
namespace {

TEST(JobSink, EveryListenerHearsEveryLineInOrder) {
  JobSink sink;
  std::vector<std::string> first, second;
  std::vector<int64_t> progress;
  sink.OnLog([&](const std::string& line) { first.push_back(line); });
  // "a" is logged before the second listener exists, so only the first hears it. Listeners get
  // only lines that come after they are added.
  sink.Log("a");
  sink.OnLog([&](const std::string& line) { second.push_back(line); });
  // Packs both numbers into one value as done*1000+total, so Progress(3, 7) records 3007.
  sink.OnProgress([&](int64_t done, int64_t total) { progress.push_back(done * 1000 + total); });
  sink.Log("b");
  sink.Progress(3, 7);
  EXPECT_EQ(first, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(second, (std::vector<std::string>{"b"}));
  EXPECT_EQ(progress, (std::vector<int64_t>{3007}));
}

TEST(JobSink, ListenerAddedWhileAnotherThreadReports) {
  JobSink sink;
  std::atomic<int> heard{0};
  sink.OnLog([&](const std::string&) { ++heard; });
  std::thread job([&] {
    for (int i = 0; i < 1000; ++i) sink.Log("x");
  });
  // Adding listeners on this thread while the job logs must lose none of the 1000 lines.
  for (int i = 0; i < 50; ++i) sink.OnProgress([](int64_t, int64_t) {});
  job.join();
  EXPECT_EQ(heard, 1000);
}

TEST(Percent, WholePercentsAndNoneWhileTheTotalIsUnknown) {
  EXPECT_EQ(Percent(1, 3), 33);
  EXPECT_EQ(Percent(7, 7), 100);
  // These operands exceed 32 bits.
  EXPECT_EQ(Percent(int64_t{3} << 40, int64_t{4} << 40), 75);  // sectors of a large card
  EXPECT_EQ(Percent(5, 0), 0);  // a job that reports before it knows its size
  EXPECT_EQ(Percent(0, -1), 0);
}

TEST(Result, CarriesValueOrFailure) {
  Result<int> good = 5;
  Result<int> bad = Result<int>::Failure("cannot open x: gone");
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, 5);
  // A success carries an empty message.
  EXPECT_TRUE(good.Message().empty());
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.Message(), "cannot open x: gone");
  EXPECT_FALSE(Status::Failure("no").Ok());
  EXPECT_TRUE(Status::Success().Ok());
}

}  // namespace
}  // namespace panelcraft
