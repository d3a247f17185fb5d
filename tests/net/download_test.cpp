/*
 * Tests DownloadFile, which fetches a URL into a target path and returns a Status. Every test runs
 * against an HttpTestServer serving a body of at least 300000 bytes, and the target already holds
 * old content. A success must replace the whole file and report progress. A failure, a body
 * refused by the Check callback, or a stop request must leave the old content in place. Names
 * lists the folder, so a leftover temporary shows up as an extra entry.
 */
#include "net/download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/http_test_server.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

using test::HttpTestServer;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A body large enough to arrive in several pieces.
std::string Body() {
  // Counting up until the text reaches 300000 bytes gives the same body on every call. The last
  // number may push it a few bytes past that, so tests compare against Body() rather than a fixed
  // size.
  std::string body;
  for (int i = 0; body.size() < 300000; ++i) body += std::to_string(i) + ",";
  return body;
}

// Names in the folder: a download must leave no temporary file behind.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  // Sorting makes the comparison with a one-name vector independent of directory order.
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class DownloadTest : public ::testing::Test {
 protected:
  DownloadTest() : server(served.path()) {
    WriteFile(served / "files/data.bin", Body());
    fs::create_directories(home.path());
    // Every test starts with old content in the target, so a failed download can be seen to leave
    // it untouched.
    WriteFile(Target(), "old content");
  }
  fs::path Target() const { return home / "data.bin"; }

  TempDir served, home;
  HttpTestServer server;
  StopFlag stop{false};
};

TEST_F(DownloadTest, WritesTheWholeBodyOverTheTargetAndReportsProgress) {
  // The redirect path answers 302 pointing at /files/data.bin, so the second run also checks that
  // the redirect is followed.
  for (const std::string path : {"/files/data.bin", "/redirect/files/data.bin"}) {
    SCOPED_TRACE(path);
    WriteFile(Target(), "old content");
    JobSink sink;
    int64_t lastDone = 0, lastTotal = 0;
    // Only the last callback is kept; after a success it must report the body's full size as both
    // done and total.
    sink.OnProgress([&](int64_t done, int64_t total) { lastDone = done, lastTotal = total; });
    DownloadOptions options;
    options.Sink = &sink;
    const Status status = DownloadFile(server.Url() + path, Target(), options, stop);
    ASSERT_TRUE(status.Ok()) << status.Message();
    EXPECT_EQ(ReadFile(Target()), Body());
    EXPECT_EQ(lastDone, static_cast<int64_t>(Body().size()));
    EXPECT_EQ(lastTotal, static_cast<int64_t>(Body().size()));
    EXPECT_EQ(Names(home.path()), std::vector<std::string>{"data.bin"});
  }
}

TEST_F(DownloadTest, AFailedDownloadKeepsTheOldFileAndSaysWhy) {
  struct Case {
    std::string path;
    int64_t maxBytes;
    std::string reason;
  };
  // The cases are a 404, a transfer cut at half its announced length, and a body over MaxBytes. A
  // MaxBytes of 0 in the first two rows is expected to set no limit. Each message must name both
  // the URL and the reason.
  const Case cases[] = {
      {"/files/missing.bin", 0, "HTTP 404"},
      {"/cut/files/data.bin", 0, "transfer closed"},
      {"/files/data.bin", 1000, "larger than 1000 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DownloadOptions options;
    options.MaxBytes = c.maxBytes;
    const std::string url = server.Url() + c.path;
    const Status status = DownloadFile(url, Target(), options, stop);
    ASSERT_FALSE(status.Ok());
    EXPECT_NE(status.Message().find(url), std::string::npos) << status.Message();
    EXPECT_NE(status.Message().find(c.reason), std::string::npos) << status.Message();
    EXPECT_EQ(ReadFile(Target()), "old content");
    EXPECT_EQ(Names(home.path()), std::vector<std::string>{"data.bin"});
  }
}

TEST_F(DownloadTest, ABodyThatTheCheckRefusesKeepsTheOldFile) {
  DownloadOptions options;
  std::string seen;
  // The check gets the path of the downloaded body before the target is replaced. Returning this
  // text refuses the body and puts the text into the failure message.
  options.Check = [&](const fs::path& body) {
    seen = ReadFile(body);
    return std::string("not what was asked for");
  };
  const Status status = DownloadFile(server.Url() + "/files/data.bin", Target(), options, stop);
  EXPECT_EQ(seen, Body());
  ASSERT_FALSE(status.Ok());
  EXPECT_NE(status.Message().find("not what was asked for"), std::string::npos);
  EXPECT_EQ(ReadFile(Target()), "old content");
  EXPECT_EQ(Names(home.path()), std::vector<std::string>{"data.bin"});
}

TEST_F(DownloadTest, AClosedPortFailsAtOnce) {
  DownloadOptions options;
  // The connect timeout is 5 s, so ending within 2 s shows that a refused connection fails at once
  // instead of waiting out the timeout.
  options.ConnectTimeout = std::chrono::seconds(5);
  const std::string url = "http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/files/data.bin";
  const auto start = Clock::now();
  const Status status = DownloadFile(url, Target(), options, stop);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  ASSERT_FALSE(status.Ok());
  EXPECT_NE(status.Message().find(url), std::string::npos) << status.Message();
  EXPECT_EQ(ReadFile(Target()), "old content");
}

TEST_F(DownloadTest, AStopRequestEndsASlowDownload) {
  JobSink sink;
  std::atomic<int64_t> received{0};
  sink.OnProgress([&](int64_t done, int64_t) { received = done; });
  DownloadOptions options;
  options.Sink = &sink;
  Status status;
  const auto start = Clock::now();
  // The download runs on its own thread against /slow. The main thread waits, for up to 10 s,
  // until at least 3 bytes are reported, and only then sets stop.
  std::thread job([&] { status = DownloadFile(server.Url() + "/slow/x", Target(), options, stop); });
  while (received < 3 && Clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  stop = true;
  const auto stopped = Clock::now();
  job.join();
  EXPECT_GE(received.load(), 3);
  // The job must end within 3 s of the stop flag, with a message containing stopped.
  EXPECT_LT(Clock::now() - stopped, std::chrono::seconds(3));
  ASSERT_FALSE(status.Ok());
  EXPECT_NE(status.Message().find("stopped"), std::string::npos) << status.Message();
  EXPECT_EQ(ReadFile(Target()), "old content");
  EXPECT_EQ(Names(home.path()), std::vector<std::string>{"data.bin"});
}

TEST_F(DownloadTest, ATargetInAMissingFolderFailsNamingIt) {
  const fs::path target = home / "no/such/folder/data.bin";
  // The missing folder must be found before connecting: the message names the target and the
  // server records no request.
  const Status status = DownloadFile(server.Url() + "/files/data.bin", target, {}, stop);
  ASSERT_FALSE(status.Ok());
  EXPECT_NE(status.Message().find(target.generic_string()), std::string::npos) << status.Message();
  EXPECT_EQ(server.Requests(), 0);
}

}  // namespace
}  // namespace panelcraft
