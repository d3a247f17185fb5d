// panelcraft-cli's sd card commands on image files: an image is a card as the
// wizard sees one (prepared: its header's size; raw: 0).
#include <gtest/gtest.h>

#include "sdcard/card_fixtures.h"
#include "support/cli_run.h"

namespace panelcraft {
namespace {

class CardCliTest : public ::testing::Test {
 protected:
  test::CliResult Run(const std::string& arguments) {
    return test::RunCli(dir_ / "scratch", "--home '" + (dir_ / "home").string() + "' sd card " + arguments);
  }
  test::TempDir dir_;
};

TEST_F(CardCliTest, FormatsAndWritesAnImage) {
  const auto image = test::MakeImage(dir_ / "card.img", 1 << 20);
  // Without --yes and without a terminal to ask on, nothing is written.
  test::CliResult r = Run("format '" + image.string() + "'");
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_EQ(test::ReadFile(image), std::string(1 << 20, '\xAB'));

  r = Run("format '" + image.string() + "' --yes");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("raw"), std::string::npos) << r.out;
  std::string card = test::ReadFile(image);
  EXPECT_EQ(card.substr(0, 8), std::string("\x89\xA9\x8A\xD9\0\0\0\0", 8));  // a raw card: size 0

  // Prepared now: the size comes from the header.
  card.replace(4, 4, std::string("\x00\x00\x10\x00", 4));
  test::WriteFile(image, card);
  test::WriteFile(dir_ / "home" / "sd" / "pic.sbin", std::string(700, '\x11'));
  test::WriteFile(dir_ / "home" / "sd" / "rom.sbin", std::string(600, '\x22'));
  r = Run("write '" + image.string() + "' --rom --yes");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("prepared, size 1048576"), std::string::npos) << r.out;
  card = test::ReadFile(image);
  EXPECT_EQ(card.substr(4, 17), std::string("\x00\x00\x10\x00\x00\x10\x00\x00\x02\xFF\xFF\xFF\x00\x24\x00\x00\x05", 17));
  EXPECT_EQ(card.substr(8192, 700), std::string(700, '\x11'));
  EXPECT_EQ(card.substr(9216, 600), std::string(600, '\x22'));
  EXPECT_EQ(card.substr(4096, 512), std::string(512, '\xAB'));  // no pic.idx: left alone

  // Not a card: a missing file, a character device.
  for (const char* target : {"/nonexistent/card.img", "/dev/null"}) {
    r = Run(std::string("write ") + target + " --yes");
    EXPECT_EQ(r.code, 2) << target << ": " << r.err;
  }
}

TEST_F(CardCliTest, ListsRemovableCards) {
  // This machine may have none; the command reads udev only.
  const test::CliResult r = Run("list");
  EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
}  // namespace panelcraft
