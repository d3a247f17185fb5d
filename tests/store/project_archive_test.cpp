/*
 * Tests how Tmakeprjfile packs the workspace folder temp under a home folder into a ZIP project
 * file, and how it unpacks one back over that folder. MakeZip and MakeZipOfZeros use minizip to
 * build archives the way other tools would. ListZip and EntryNames read back what was stored. Tree
 * and CountEntries take snapshots of folders, so a test can show that a refused or failed unpack
 * left the workspace, and the home folder around it, exactly as before. Each test works in its own
 * TempDir, so no files pass between tests.
 */
#include "store/project_archive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <csignal>
#include <cstdio>
#include <map>

#include "base/files.h"
#include "base/text.h"
#include "store/entry_name.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// One entry for MakeZip. flag, madeBy and attributes go unchanged into the entry's headers, so a
// test can forge a Unix entry by putting a file mode in the top 16 bits of attributes.
struct ZipEntry {
  std::string name;
  std::string data;
  unsigned flag = 0;    // 0x800: the name is UTF-8
  unsigned madeBy = 0;  // host in the high byte: 0 DOS, 3 Unix
  unsigned long attributes = 0;
};

// Writes an archive the way other ZIP tools might.
void MakeZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
  // A failed ASSERT here returns only from this helper, not from the calling test.
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const auto& e : entries) {
    zip_fileinfo info{};
    info.external_fa = e.attributes;
    // Deflate at level 6 as a raw stream (negative window bits), with no password and zip64 off.
    // e.madeBy and e.flag become the version-made-by and general-purpose flag fields of the
    // header.
    ASSERT_EQ(zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0,
                                      -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, e.madeBy, e.flag, 0),
              ZIP_OK);
    zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size()));
    zipCloseFileInZip(zip);
  }
  // The central directory is written on close; until then the archive cannot be listed or
  // unpacked.
  zipClose(zip, nullptr);
}

// An archive with one entry of `megabytes` MiB of zeros, written piece by piece.
void MakeZipOfZeros(const fs::path& path, const char* name, int megabytes) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  zip_fileinfo info{};
  ASSERT_EQ(zipOpenNewFileInZip4_64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0, -MAX_WBITS,
                                    DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0, 0),
            ZIP_OK);
  // The same one MiB buffer is written `megabytes` times, so the test never holds the whole entry
  // in memory. Zeros deflate so well that the 48 MiB case stays under one MiB on disk.
  const std::string mebibyte(1 << 20, '\0');
  for (int i = 0; i < megabytes; ++i) zipWriteInFileInZip(zip, mebibyte.data(), static_cast<unsigned>(mebibyte.size()));
  zipCloseFileInZip(zip);
  zipClose(zip, nullptr);
}

// What ListZip reads back for each entry: the name, the general-purpose flag (to check the UTF-8
// bit) and the compression method.
struct StoredEntry {
  std::string name;
  unsigned long flag;
  unsigned long compression;
};

// Entries come back in archive order; an archive that cannot be opened gives an empty list.
std::vector<StoredEntry> ListZip(const fs::path& path) {
  std::vector<StoredEntry> names;
  unzFile zip = unzOpen64(path.c_str());
  if (!zip) return names;
  for (int s = unzGoToFirstFile(zip); s == UNZ_OK; s = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char name[1024];
    unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    names.push_back({name, info.flag, info.compression_method});
  }
  unzClose(zip);
  return names;
}

std::vector<std::string> EntryNames(const fs::path& path) {
  std::vector<std::string> names;
  for (const auto& e : ListZip(path)) names.push_back(e.name);
  return names;
}

// Every file below `folder` with its content, relative paths as keys.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  // Folders map to <folder>, so a folder that appears or vanishes changes the map. An error ends
  // the walk quietly, and a missing folder gives an empty map.
  std::map<std::string, std::string> tree;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    tree[it->path().lexically_relative(folder).string()] = it->is_directory() ? "<folder>" : ReadFile(it->path());
  return tree;
}

// Counts only the top level, which is enough to show that no staging folder or temporary file was
// left beside temp.
int CountEntries(const fs::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(Tmakeprjfile, PackAndUnpackRestoreEveryFileWithGbkNames) {
  TempDir home;
  const std::string picture(5000, 'p');
  WriteFile(home / "temp/prj.ini.key", "PrjName\r\n");
  WriteFile(home / "temp/prj.ini.val", "x\r\n");
  WriteFile(home / "temp/pic/1.jpg", picture);
  WriteFile(home / "temp/pic/图片.jpg", "gbk name");
  // The hidden file and the empty folder are there so the test can show that neither ends up in
  // the archive.
  WriteFile(home / "temp/.hidden", "left out");
  fs::create_directories(home / "temp/empty");

  ASSERT_TRUE(Tmakeprjfile(home.path()).Pack(home / "p.lmx"));
  const auto entries = ListZip(home / "p.lmx");
  std::vector<std::string> names;
  for (const auto& e : entries) {
    names.push_back(e.name);
    // A clear 0x800 bit means the names are not marked as UTF-8, which matches the GBK bytes
    // stored for them.
    EXPECT_EQ(e.flag & 0x800, 0u) << e.name;
    EXPECT_EQ(e.compression, unsigned{Z_DEFLATED});
  }
  // Name order, subfolders where they are met; the picture's name in GBK.
  EXPECT_EQ(names, (std::vector<std::string>{"temp/pic/1.jpg", "temp/pic/\xCD\xBC\xC6\xAC.jpg", "temp/prj.ini.key",
                                             "temp/prj.ini.val"}));

  TempDir other;
  ASSERT_TRUE(Tmakeprjfile(other.path()).Unpack(home / "p.lmx"));
  EXPECT_EQ(ReadFile(other / "temp/pic/1.jpg"), picture);
  EXPECT_EQ(ReadFile(other / "temp/pic/图片.jpg"), "gbk name");
  EXPECT_EQ(ReadFile(other / "temp/prj.ini.val"), "x\r\n");
  EXPECT_FALSE(fs::exists(other / "temp/empty"));
  EXPECT_EQ(CountEntries(other.path()), 1);  // only temp: no staging folder left
}

TEST(Tmakeprjfile, NamesWithColonsAndGbkCharactersEndingIn5CComeBackAsTheyWere) {
  // 誠 and 淺 are 0xD5 0x5C and 0x9C 0x5C in GBK: their second byte is the
  // code of "\", which must not be read as a separator.
  const std::vector<std::string> names = {"a:b.txt", "pic/誠.jpg", "淺/誠/x.jpg", "C:", "pic/12:30.jpg"};
  TempDir home;
  // Each file holds its own name, so comparing the trees also catches contents swapped between
  // files.
  for (const auto& name : names) WriteFile(home / "temp" / name, "content of " + name);
  ASSERT_TRUE(Tmakeprjfile(home.path()).Pack(home / "p.lmx"));
  TempDir other;
  const Status unpacked = Tmakeprjfile(other.path()).Unpack(home / "p.lmx");
  ASSERT_TRUE(unpacked) << unpacked.Message();
  // Equal trees mean every name, the colon ones and the bare C: included, came back as a file in
  // the same place with the same bytes.
  EXPECT_EQ(Tree(other / "temp"), Tree(home / "temp"));

  // The same names from a Windows tool, "\" between the parts.
  TempDir windows;
  // Only the standalone backslashes are separators; the 0x5C that ends each GBK character must
  // stay part of the name.
  MakeZip(windows / "w.lmx", {{"temp\\pic\\\xD5\x5C.jpg", "gbk"}, {"temp\\\x9C\x5C\\a:b", "colon"}});
  ASSERT_TRUE(Tmakeprjfile(windows.path()).Unpack(windows / "w.lmx"));
  EXPECT_EQ(ReadFile(windows / "temp/pic/誠.jpg"), "gbk");
  EXPECT_EQ(ReadFile(windows / "temp/淺/a:b"), "colon");
}

TEST(Tmakeprjfile, ALinkedFileIsStoredWithItsContentAndOtherLinksRefuseTheSave) {
  TempDir home;
  TempDir outside;
  WriteFile(outside / "photo.jpg", "the photo");
  WriteFile(home / "temp/pic/2.jpg", "two");
  fs::create_symlink(outside / "photo.jpg", home / "temp/pic/1.jpg");
  ASSERT_TRUE(Tmakeprjfile(home.path()).Pack(home / "p.lmx"));
  // The link is stored as an ordinary entry, in name order beside the real file.
  EXPECT_EQ(EntryNames(home / "p.lmx"), (std::vector<std::string>{"temp/pic/1.jpg", "temp/pic/2.jpg"}));
  TempDir other;
  ASSERT_TRUE(Tmakeprjfile(other.path()).Unpack(home / "p.lmx"));
  EXPECT_EQ(ReadFile(other / "temp/pic/1.jpg"), "the photo");
  EXPECT_FALSE(fs::is_symlink(other / "temp/pic/1.jpg"));

  // A link that leads nowhere, or to a folder: the save is refused, naming
  // the link, and the old project file stays.
  const struct {
    fs::path to;
    const char* reason;
  } refused[] = {{outside / "gone.jpg", "leads to nothing"}, {outside.path(), "symbolic link to a folder"}};
  for (const auto& c : refused) {
    fs::create_symlink(c.to, home / "temp/pic/3.jpg");
    const Status packed = Tmakeprjfile(home.path()).Pack(home / "p.lmx");
    EXPECT_FALSE(packed) << c.reason;
    EXPECT_NE(packed.Message().find("temp/pic/3.jpg"), std::string::npos) << packed.Message();
    EXPECT_NE(packed.Message().find(c.reason), std::string::npos) << packed.Message();
    // Still the two entries from the first pack: the refused save did not replace the archive.
    EXPECT_EQ(EntryNames(home / "p.lmx").size(), 2u);
    fs::remove(home / "temp/pic/3.jpg");
  }
}

TEST(Tmakeprjfile, AProjectFileInsideTheWorkspaceIsNotPackedIntoItself) {
  TempDir home;
  WriteFile(home / "temp/prj.ini.key", "k");
  // A name shaped like the leftover of an interrupted save of p.lmx; it must not be packed.
  WriteFile(home / "temp/p.lmx.~tmp999_0", "left over from a save that was cut off");
  for (int save = 0; save < 3; ++save) {
    ASSERT_TRUE(Tmakeprjfile(home.path()).Pack(home / "temp/p.lmx"));
    // Across all three saves, the archive, the leftover and, from the second save on, the link to
    // the archive are all left out.
    EXPECT_EQ(EntryNames(home / "temp/p.lmx"), std::vector<std::string>{"temp/prj.ini.key"}) << save;
    // From the second save on, a link to the project file is in the workspace too.
    if (save == 0) fs::create_symlink(home / "temp/p.lmx", home / "temp/link.lmx");
  }
}

TEST(Tmakeprjfile, AnArchiveWithoutEntriesIsAcceptedAndChangesNothing) {
  TempDir home;
  MakeZip(home / "empty.lmx", {});
  WriteFile(home / "temp/prj.ini.key", "mine");
  const Status unpacked = Tmakeprjfile(home.path()).Unpack(home / "empty.lmx");
  EXPECT_TRUE(unpacked) << unpacked.Message();
  // Only the file that was already there: nothing was added and nothing removed.
  EXPECT_EQ(Tree(home / "temp"), (std::map<std::string, std::string>{{"prj.ini.key", "mine"}}));

  // What a pack of an empty workspace writes opens again.
  TempDir bare;
  fs::create_directories(bare / "temp/pic");
  // Empty folders are not stored, so this archive has no entries at all, and Unpack must still
  // accept it.
  ASSERT_TRUE(Tmakeprjfile(bare.path()).Pack(bare / "p.lmx"));
  EXPECT_TRUE(Tmakeprjfile(bare.path()).Unpack(bare / "p.lmx"));
}

TEST(Tmakeprjfile, ProjectWithoutPicturesHasNoPicFolderAfterOpening) {
  TempDir home;
  WriteFile(home / "temp/prj.ini.key", "");
  fs::create_directories(home / "temp/pic");
  ASSERT_TRUE(Tmakeprjfile(home.path()).Pack(home / "p.lmx"));
  TempDir other;
  ASSERT_TRUE(Tmakeprjfile(other.path()).Unpack(home / "p.lmx"));
  EXPECT_TRUE(fs::exists(other / "temp/prj.ini.key"));
  // The empty pic folder was not packed, so it is not recreated.
  EXPECT_FALSE(fs::exists(other / "temp/pic"));
}

TEST(Tmakeprjfile, AcceptsArchivesOfOtherToolsAndOverlaysTheWorkspace) {
  TempDir home;
  // Mixes backslash and slash separators, a bare folder entry and one name flagged UTF-8 by 0x800;
  // the other names are read as GBK.
  MakeZip(home / "win.lmx", {{"temp\\pic\\\xCD\xBC.jpg", "gbk"},
                             {"temp/", ""},
                             {"temp\\prj.ini.key", "new"},
                             {"temp/utf8-\xE5\x9B\xBE.bin", "utf8", 0x800}});
  WriteFile(home / "temp/prj.ini.key", "old");
  WriteFile(home / "temp/kept.bin", "kept");
  WriteFile(home / "temp/pic/kept.jpg", "kept picture");
  WriteFile(home / "temp/.hidden", "hidden");
  ASSERT_TRUE(Tmakeprjfile(home.path()).Unpack(home / "win.lmx"));
  // Files the archive does not mention, hidden ones included, stay; prj.ini.key is replaced by the
  // archive's copy.
  EXPECT_EQ(Tree(home / "temp"), (std::map<std::string, std::string>{{".hidden", "hidden"},
                                                                     {"kept.bin", "kept"},
                                                                     {"pic", "<folder>"},
                                                                     {"pic/kept.jpg", "kept picture"},
                                                                     {"pic/图.jpg", "gbk"},
                                                                     {"prj.ini.key", "new"},
                                                                     {"utf8-图.bin", "utf8"}}));
  EXPECT_EQ(CountEntries(home.path()), 2);  // temp and the archive: nothing staged is left
}

TEST(Tmakeprjfile, RefusesEntriesOutsideTheWorkspaceBeforeExtractingAnything) {
  // Each case pairs a valid entry with a bad one, so the refusal must come before the good entry
  // is written. The bad entries are: a different root, .. climbing out with either separator, an
  // absolute path, drive letters with and without a slash, a root that differs only in case, temp
  // itself as a file, and a Unix symbolic link (made-by host 3, link type 0120000 in the mode).
  const std::vector<std::vector<ZipEntry>> refused = {
      {{"temp/a", "1"}, {"other/b", "2"}},
      {{"temp/a", "1"}, {"temp\\..\\escape", "2"}},
      {{"temp/a", "1"}, {"temp/pic/../../escape", "2"}},
      {{"temp/a", "1"}, {"/etc/escape", "2"}},
      {{"temp/a", "1"}, {"C:/temp/escape", "2"}},
      {{"temp/a", "1"}, {"c:temp/escape", "2"}},
      {{"temp/a", "1"}, {"Temp/b", "2"}},
      {{"temp", "1"}},
      {{"temp/a", "1"}, {"temp/link", "/etc/passwd", 0, 3u << 8, (0120777ul) << 16}},
  };
  for (size_t i = 0; i < refused.size(); ++i) {
    TempDir home;
    MakeZip(home / "bad.lmx", refused[i]);
    // Every case gives the same message, and temp is never created.
    EXPECT_EQ(Tmakeprjfile(home.path()).Unpack(home / "bad.lmx").Message(), RefusedArchiveText()) << i;
    EXPECT_FALSE(fs::exists(home / "temp")) << i;
    EXPECT_FALSE(fs::exists(home / "escape")) << i;
  }
  EXPECT_EQ(RefusedArchiveText(), Gbk("文件格式不对"));
  // Backslashes become slashes and single-dot parts are dropped.
  EXPECT_EQ(CheckedEntryName("temp\\pic\\.\\a.jpg", false), "temp/pic/a.jpg");
}

TEST(Tmakeprjfile, EntryNamesLongerThanTheSystemAllowsAreRefusedWithAClearMessage) {
  std::string longPath = "temp/";
  while (longPath.size() < 4600) longPath += "abcdefgh/";
  const std::string longPart = "temp/" + std::string(300, 'n');
  for (const std::string& name : {longPath + "x", longPart}) {
    TempDir home;
    WriteFile(home / "temp/a", "mine");
    MakeZip(home / "long.lmx", {{"temp/a", "theirs"}, {name, "x"}});
    const Status unpacked = Tmakeprjfile(home.path()).Unpack(home / "long.lmx");
    EXPECT_FALSE(unpacked) << name.size();
    EXPECT_NE(unpacked.Message().find("longer than this system allows"), std::string::npos) << unpacked.Message();
    EXPECT_NE(unpacked.Message().find("long.lmx"), std::string::npos) << unpacked.Message();
    // temp/a keeps its old content, so the valid entry ahead of the long one was not applied.
    EXPECT_EQ(ReadFile(home / "temp/a"), "mine");
  }
}

TEST(Tmakeprjfile, ALargeEntryIsStreamedAndATooLargeArchiveIsRefusedUnread) {
  TempDir home;
  // 48 MiB of zeros is 50331648 bytes uncompressed, the size quoted later in the refusal.
  MakeZipOfZeros(home / "big.lmx", "temp/big.bin", 48);
  EXPECT_LT(fs::file_size(home / "big.lmx"), 1u << 20);

  // With the address space of the process capped 16 MB above what it uses
  // now, the 48 MB entry can only be unpacked piece by piece. (The sanitizers
  // reserve address space of their own, so the cap cannot be set there.)
#if !defined(__SANITIZE_ADDRESS__)
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // In the child only: /proc/self/statm starts with the total program size in pages, and the cap
  // is that size in bytes plus 16 MiB.
  if (child == 0) {
    long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    // Exit code 3 tells the parent that the cap could not be worked out.
    if (!statm || std::fscanf(statm, "%ld", &pages) != 1) ::_exit(3);
    std::fclose(statm);
    rlimit cap{};
    cap.rlim_cur = cap.rlim_max =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (16u << 20);
    ::setrlimit(RLIMIT_AS, &cap);
    // _exit ends the child without running exit handlers or test teardown inherited from the
    // parent. Exit code 0 is success, 1 a failed unpack, and 2 an exception such as a failed
    // allocation under the cap.
    try {
      ::_exit(Tmakeprjfile(home.path()).Unpack(home / "big.lmx") ? 0 : 1);
    } catch (...) {
      ::_exit(2);
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Any other outcome, death by a signal included, fails here with the raw status shown.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(fs::file_size(home / "temp/big.bin"), 48u << 20);
  // Clears the workspace so the Tree check below sees only prj.ini.key.
  fs::remove_all(home / "temp");
#endif

  // The entries' declared sizes are added up before anything is written.
  WriteFile(home / "temp/prj.ini.key", "mine");
  Tmakeprjfile limited(home.path());
  // 32 MiB is 33554432 bytes, less than the entry's declared 50331648, so the sum alone is enough
  // to refuse the archive.
  limited.MaxUnpackedBytes = 32u << 20;
  const Status refused = limited.Unpack(home / "big.lmx");
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.Message().find("50331648 bytes, more than the 33554432 bytes allowed"), std::string::npos)
      << refused.Message();
  EXPECT_EQ(Tree(home / "temp"), (std::map<std::string, std::string>{{"prj.ini.key", "mine"}}));
  // Only temp and big.lmx remain: nothing staged was left behind.
  EXPECT_EQ(CountEntries(home.path()), 2);
}

TEST(Tmakeprjfile, DamagedOrForeignFilesChangeNothing) {
  TempDir home;
  WriteFile(home / "temp/prj.ini.key", "mine");
  WriteFile(home / "text.lmx", "this is not a zip archive");
  Status unpacked = Tmakeprjfile(home.path()).Unpack(home / "text.lmx");
  EXPECT_FALSE(unpacked);
  EXPECT_NE(unpacked.Message().find("text.lmx"), std::string::npos);
  EXPECT_NE(unpacked.Message().find("not a ZIP archive"), std::string::npos);
  // A missing archive fails too.
  EXPECT_FALSE(Tmakeprjfile(home.path()).Unpack(home / "absent.lmx"));

  // An archive whose second entry's data is corrupted: the first entry is not
  // written either.
  MakeZip(home / "bad.lmx", {{"temp/prj.ini.key", "theirs"}, {"temp/big.bin", std::string(20000, 'z')}});
  std::string bytes = ReadFile(home / "bad.lmx");
  // The first match is the name in the entry's local header. Adding 12 skips that name, and 10
  // more lands inside the deflated data, since no extra field was written.
  const size_t data = bytes.find("temp/big.bin") + 12 + 10;  // inside the deflated data
  // Flipping two bytes damages the deflate stream or its CRC, which only shows while the second
  // entry is being read.
  bytes[data] = static_cast<char>(bytes[data] ^ 0x55);
  bytes[data + 1] = static_cast<char>(bytes[data + 1] ^ 0x55);
  WriteFile(home / "bad.lmx", bytes);
  EXPECT_FALSE(Tmakeprjfile(home.path()).Unpack(home / "bad.lmx"));
  // The first entry's "theirs" was not written either.
  EXPECT_EQ(Tree(home / "temp"), (std::map<std::string, std::string>{{"prj.ini.key", "mine"}}));
}

TEST(Tmakeprjfile, AnUnpackThatFailsHalfwayLeavesTheWorkspaceAsItWas) {
  // The archive's first file could be put in place; its second cannot,
  // because the workspace holds a file where the archive needs a folder (or
  // the other way round).
  const struct {
    const char* existing;
    const char* entry;
  } cases[] = {{"b", "temp/b/c"}, {"b/c", "temp/b"}};
  for (const auto& c : cases) {
    TempDir home;
    WriteFile(home / "temp/a", "mine");
    WriteFile(home / "temp" / c.existing, "in the way");
    MakeZip(home / "p.lmx", {{"temp/a", "theirs"}, {"temp/new", "new"}, {c.entry, "x"}});
    const auto before = Tree(home / "temp");
    const Status unpacked = Tmakeprjfile(home.path()).Unpack(home / "p.lmx");
    EXPECT_FALSE(unpacked) << c.entry;
    EXPECT_NE(unpacked.Message().find("temp/b"), std::string::npos) << unpacked.Message();
    // temp/a is still "mine" and temp/new is absent, so the first two entries left no trace.
    EXPECT_EQ(Tree(home / "temp"), before) << c.entry;
    EXPECT_EQ(CountEntries(home.path()), 2) << c.entry;
  }
}

TEST(Tmakeprjfile, NeverWritesThroughALinkedWorkspaceFolder) {
  TempDir home;
  TempDir outside;
  fs::create_directories(home / "temp");
  // temp/pic is a link to a folder outside the home folder.
  fs::create_directory_symlink(outside.path(), home / "temp/pic");
  MakeZip(home / "p.lmx", {{"temp/pic/a.jpg", "x"}});
  EXPECT_FALSE(Tmakeprjfile(home.path()).Unpack(home / "p.lmx"));
  EXPECT_FALSE(fs::exists(outside / "a.jpg"));
  // The link itself is kept, not replaced.
  EXPECT_TRUE(fs::is_symlink(home / "temp/pic"));

  // Nor through a linked workspace.
  TempDir linkedHome;
  // Here temp itself is the link.
  fs::create_directory_symlink(outside.path(), linkedHome / "temp");
  MakeZip(linkedHome / "p.lmx", {{"temp/a.jpg", "x"}});
  EXPECT_FALSE(Tmakeprjfile(linkedHome.path()).Unpack(linkedHome / "p.lmx"));
  EXPECT_FALSE(fs::exists(outside / "a.jpg"));
}

TEST(Tmakeprjfile, AFailedPackKeepsTheOldProjectFile) {
  TempDir home;
  WriteFile(home / "p.lmx", "previous project");
  WriteFile(home / "temp/big.bin", std::string(1 << 20, 'b'));
  // Incompressible bytes make the archive larger than the file size limit.
  std::string noise(1 << 20, 0);
  uint32_t x = 12345;
  for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  WriteFile(home / "temp/noise.bin", noise);

  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Only the soft limit drops, to 256 KiB, so the old limits can be restored afterwards.
  rlimit small = old;
  small.rlim_cur = 256 * 1024;
  // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error that Pack must report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const Status packed = Tmakeprjfile(home.path()).Pack(home / "p.lmx");
  // Restored straight after Pack, so later writes in this process are not limited.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(packed);
  EXPECT_NE(packed.Message().find("p.lmx"), std::string::npos) << packed.Message();
  // The old project file keeps its content.
  EXPECT_EQ(ReadFile(home / "p.lmx"), "previous project");
  EXPECT_EQ(CountEntries(home.path()), 2);  // p.lmx and temp: no temporary file left behind
}

}  // namespace
}  // namespace panelcraft
