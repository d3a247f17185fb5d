// The emulator's session: its log (runs folded, the cap, what a reader that
// has seen part of it gets next), the display taking garbage, a power cycle
// and a flash erase, and a real pseudo-terminal line; and the link folder
// whose live links the port list shows.
#include "emu/emu_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "device/transport.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

using emu::EmuLog;
using emu::LogEntry;
using Kind = LogEntry::Kind;

std::string Texts(const std::vector<LogEntry>& entries) {
  std::string out;
  for (const LogEntry& e : entries) out += e.Text + "x" + std::to_string(e.Count) + " ";
  return out;
}

TEST(EmuLog, RunsFoldAndTheCapDropsTheOldest) {
  struct Case {
    std::vector<std::pair<Kind, std::string>> added;
    size_t cap;
    std::string kept;
  };
  const Case cases[] = {
      {{{Kind::Received, "A"}, {Kind::Received, "A"}, {Kind::Received, "A"}}, 10, "Ax3 "},
      // The same text of another kind is another entry.
      {{{Kind::Received, "OK"}, {Kind::Sent, "OK"}, {Kind::Sent, "OK"}}, 10, "OKx1 OKx2 "},
      // Only a run in a row folds.
      {{{Kind::Received, "A"}, {Kind::Received, "B"}, {Kind::Received, "A"}}, 10, "Ax1 Bx1 Ax1 "},
      {{{Kind::Received, "A"}, {Kind::Received, "B"}, {Kind::Received, "C"}, {Kind::Received, "D"}}, 2, "Cx1 Dx1 "},
      // A folded run counts as one entry against the cap.
      {{{Kind::Received, "A"}, {Kind::Received, "B"}, {Kind::Received, "B"}, {Kind::Received, "B"}}, 2,
       "Ax1 Bx3 "},
  };
  for (const Case& c : cases) {
    EmuLog log(c.cap);
    for (const auto& [kind, text] : c.added) log.Add(kind, text, 0);
    EXPECT_EQ(Texts(log.From(0)), c.kept);
  }
}

TEST(EmuLog, AReaderGetsItsLastEntryAgainWithTheNewOnes) {
  EmuLog log(3);
  log.Add(Kind::Received, "A", 1);
  log.Add(Kind::Received, "B", 2);
  const int64_t seen = log.From(0).back().Seq;
  EXPECT_TRUE(log.From(seen + 1).empty());
  log.Add(Kind::Received, "B", 3);
  log.Add(Kind::Received, "C", 4);
  const std::vector<LogEntry> next = log.From(seen);
  EXPECT_EQ(Texts(next), "Bx2 Cx1 ");
  EXPECT_EQ(next.front().TimeMs, 3);
  // Past the cap, a reader far behind gets what is kept.
  for (const char* t : {"D", "E", "F"}) log.Add(Kind::Received, t, 5);
  EXPECT_EQ(Texts(log.From(seen)), "Dx1 Ex1 Fx1 ");
  // A long text is cut.
  log.Add(Kind::Sent, std::string(1000, 'x'), 6);
  EXPECT_EQ(log.From(0).back().Text, std::string(EmuLog::MaxText, 'x') + "...");
  const uint64_t before = log.Version();
  log.Clear();
  EXPECT_NE(log.Version(), before);
  EXPECT_TRUE(log.From(0).empty());
}

// The session's line through a real pseudo-terminal, as a host opens it.
class SessionLine : public ::testing::Test {
 protected:
  test::TempDir dir;
  int host = -1;
  void TearDown() override {
    if (host >= 0) ::close(host);
  }
  void OpenHost(emu::EmuSession& session, speed_t rate) {
    host = ::open(session.Link().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(host, 0);
    termios t{};
    ::tcgetattr(host, &t);
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, rate);
    ::cfsetospeed(&t, rate);
    ::tcsetattr(host, TCSANOW, &t);
  }
  void Send(std::string_view bytes) { ASSERT_EQ(::write(host, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // Waits (at most 5 s) for `done`.
  template <class F>
  static bool Within(F done) {
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  static bool Logged(emu::EmuSession& s, Kind kind, const std::string& text) {
    for (const LogEntry& e : s.LogFrom(0))
      if (e.What == kind && e.Text == text) return true;
    return false;
  }
};

TEST_F(SessionLine, GarbageIsLoggedAsIgnoredAndTheLineGoesOn) {
  emu::EmuSession session(emu::Options{}, false);
  ASSERT_TRUE(session.Open(dir / "line"));
  session.Start();
  OpenHost(session, B115200);
  Send(std::string("\x01\xfe\xffzz(1,2)\r", 11));
  Send("BOX(0,0,10,10,1);INF;\r");
  ASSERT_TRUE(Within([&] { return session.BytesOut() > 0; }));
  EXPECT_TRUE(Logged(session, Kind::Ignored, "\xfe\xffzz(1,2)"));
  EXPECT_TRUE(Logged(session, Kind::Received, "BOX(0,0,10,10,1)"));
  EXPECT_EQ(session.BytesIn(), 11 + 22);
  EXPECT_EQ(session.BytesOut(), static_cast<int64_t>(session.Display().InfoLine().size()));
  // The box drew: a copy of the screen shows it soon (the copy published
  // before may come first).
  Surface screen;
  uint64_t version = 0;
  ASSERT_TRUE(Within([&] {
    session.CopyScreen(screen, version);
    return screen.Pixel(0, 5) != SurfaceColour{};
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(session.CopyScreen(screen, version));  // nothing new

  // Another rate: noise, logged, nothing answered.
  const int64_t out = session.BytesOut();
  OpenHost(session, B9600);
  Send("INF;\r");
  ASSERT_TRUE(Within([&] { return Logged(session, Kind::Noise, "9600"); }));
  EXPECT_EQ(session.BytesOut(), out);
  session.Close();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "line")));
}

TEST_F(SessionLine, PowerCycleClearsTheScreenAndKeepsTheFlashWhichAnEraseEmpties) {
  emu::Options options;
  options.MemoryMb = 2;
  emu::EmuSession session(options, false);
  // Some flash data, then a drawing.
  session.Display().Flash().Image[100000] = 0x12;
  EXPECT_TRUE(session.MemoryColumns().none());  // as published
  session.RequestMemoryColumns();
  const auto columns = session.MemoryColumns();
  EXPECT_TRUE(columns.any());
  (void)session.Display().Feed("BOX(0,0,10,10,1);\r", 0);
  Surface screen;
  uint64_t version = 0;
  session.CopyScreen(screen, version);
  ASSERT_NE(screen.Pixel(0, 5), SurfaceColour{});
  const uint64_t flashVersion = session.FlashVersion();
  session.PowerCycle();
  ASSERT_TRUE(session.CopyScreen(screen, version));
  EXPECT_EQ(screen.Pixel(0, 5), SurfaceColour{});
  EXPECT_EQ(session.MemoryColumns(), columns);
  session.EraseFlash();
  EXPECT_NE(session.FlashVersion(), flashVersion);
  EXPECT_TRUE(session.MemoryColumns().none());
}

TEST_F(SessionLine, TheLinkFolderListsTheLinksOfRunningEmulatorsOnly) {
  namespace fs = std::filesystem;
  const fs::path folder = dir / "link";
  EXPECT_TRUE(LinkFolderPorts(folder).empty());  // no folder yet
  fs::create_directories(folder);
  emu::EmuSession b(emu::Options{}, false), a(emu::Options{}, false);
  ASSERT_TRUE(b.Open(folder / "emu2"));
  ASSERT_TRUE(a.Open(folder / "emu1"));
  fs::create_symlink(dir / "gone", folder / "emu3");  // left by an emulator that was killed
  test::WriteFile(folder / "emu1.bin", "flash");
  EXPECT_EQ(LinkFolderPorts(folder), (std::vector<std::string>{(folder / "emu1").string(), (folder / "emu2").string()}));
  b.Close();
  EXPECT_EQ(LinkFolderPorts(folder), std::vector<std::string>{(folder / "emu1").string()});
}

}  // namespace
}  // namespace panelcraft
