// A project as a folder of text files and back: the text forms read back to
// the same bytes, a project with every kind of content comes back exactly,
// and every refused folder says where and why and changes nothing.
#include "app/project_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "app/global.h"
#include "app/project.h"
#include "app/text_form.h"
#include "base/files.h"
#include "base/text.h"
#include "ime/pymb.h"
#include "pages/page_list.h"
#include "pictures/picture_fixtures.h"
#include "support/temp_dir.h"

namespace panelcraft {
namespace {

using test::ReadFile;
using test::RecordingMessages;
using test::TempDir;
using test::WriteFile;

using Files = std::map<std::string, std::string>;  // relative path -> bytes

// Every file below `folder`, except the project store's two files.
Files Snapshot(const fs::path& folder) {
  Files files;
  std::error_code ec;
  // An iteration error ends the walk quietly, so a folder that does not exist gives an empty
  // snapshot.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().lexically_relative(folder).generic_string();
    // The store's two files are left out here because their entries are compared through Entries
    // instead.
    if (it->is_regular_file() && name != "prj.ini.key" && name != "prj.ini.val") files[name] = ReadFile(it->path());
  }
  return files;
}

// The store's entries sorted by key, entries of one key in store order.
std::vector<std::pair<std::string, std::string>> Entries(const THashTable& store) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (size_t i = 0; i < store.Count(); ++i) entries.emplace_back(store.Keys[i], store.Values[i]);
  // A stable sort keeps entries of one key in store order, so both "twice" entries compare as
  // first and then second.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return entries;
}

std::string ImageOf(Tglobal& g) {
  Trom::BuildInput input = g.BuildInputs();
  // A fixed build time makes two builds of equal projects give equal images; the build's own
  // result is ignored.
  input.LocalSeconds = 1700000000;  // the same build stamp for both
  (void)g.Rom.BuildImage(input);
  return std::string(reinterpret_cast<const char*>(g.Rom.Image.data()), Trom::ImageSize);
}

struct OpenProgram {
  TempDir home;
  RecordingMessages messages;
  std::unique_ptr<Tglobal> g = std::make_unique<Tglobal>(home.path(), messages);
  OpenProgram() { g->Start(); }
  ~OpenProgram() { g->Finish(); }
  // Shown texts are GBK; converting them to UTF-8 lets callers search them with the UTF-8 literals
  // used in the messages.
  std::string LastShown() const { return messages.Shown.empty() ? "" : GbkToUtf8(messages.Shown.back()); }
};

void PutPage(THashTable& store, int n, std::string_view name, std::string_view statements) {
  store.Put(PageNameKey(n), name);
  store.Put(PageContentKey(n), statements);
}

// The larger demonstration project (JPEG pictures, generated fonts, picture
// data) with a GIF, all 128 pages with GBK-only characters, the
// input-method texts and their built table, a file of the project's own in
// a subfolder, and store entries that no plain line or page file holds.
void FillWithEveryKindOfContent(Tglobal& g) {
  // The demonstration archive comes from the server folder set at build time as
  // PANELCRAFT_SERVER_DIR.
  ASSERT_TRUE(OpenProject(g, fs::path(PANELCRAFT_SERVER_DIR) / "pnc/lmx/DEMOB.lmx"));
  WriteFile(g.PicFolder() / "7.gif", test::SolidGif(16, 8, {200, 30, 30}));
  const std::string rare = Gbk("喆堃");  // GBK characters outside GB2312
  for (int n = 1; n <= PageList::PageCount; ++n) {
    const std::string number = std::to_string(n);
    switch (n % 3) {
      case 0:  // as the console stores them: one statement a line
        // For n = 3 this gives the name that the export's pages/003.txt shows on its first line.
        PutPage(g.Store, n, Gbk("第") + number + Gbk("页") + rare, "CLS(0);\r\nDS16(0,0,'" + rare + "',15);\r\n");
        break;
      case 1:  // typed: blanks, no line end after the last statement
        PutPage(g.Store, n, "", "CLS(" + number + "); BOX(0, 0, 10, 10, 2);\r\nDS12(1,1,'a b',3);");
        break;
      default:  // a name only
        PutPage(g.Store, n, "name " + number, "");
    }
  }
  // Pages that a page file cannot hold exactly stay store entries.
  PutPage(g.Store, 126, "bytes", "DS16(0,0,'\xFF',1);");
  PutPage(g.Store, 127, "lone LF", "CLS(0);\nCLS(1);");
  PutPage(g.Store, 128, "over the room", std::string(1100, 'Q'));
  g.Store.Put("key=with=equals", "value\\with\\backslashes");
  g.Store.Put("\\starts", "x");
  g.Store.Put("odd bytes", "\x80\xFF\x81");
  g.Store.Put("twice", "first");
  // Pushing straight onto Keys and Values bypasses Put, to make a second entry under a key that
  // already exists.
  g.Store.Keys.push_back("twice");  // a second entry of one key, as a store file may hold
  g.Store.Values.push_back("second");
  const ImeTexts texts{DefaultKeyLayoutText(), BuiltInCodeTable()};
  ASSERT_TRUE(SaveImeTexts(g.Workspace(), texts));
  ImeTableBuilder builder;
  // The built input-method table lands in the workspace, and the export writes it to
  // generated/pymb.bin.
  ASSERT_TRUE(BuildImeTableFile(builder, g.Workspace(), texts).Outcome);
  WriteFile(g.Workspace() / "notes" / "日志.txt", "own file");
  // The store is written to the workspace so that both the export and the snapshots see it.
  ASSERT_TRUE(g.SaveWorkspace());
}

TEST(TextForm, EntriesAndPagesReadBackToTheSameBytes) {
  struct Entry {
    std::string key, stored, line;  // line: the expected UTF-8 line, when plain
  } entries[] = {
      {"BTL", "6", "BTL=6"},
      {"PrjName", Gbk("智能家居") + Gbk("喆"), "PrjName=智能家居喆"},
      {"pgcn3", "CLS(0);#~@A#~@B", "pgcn3=CLS(0);#~@A#~@B"},
      {"", "", "="},
      {"a=b", "c", "\\a\\x3Db=c"},
      {"\\k", "v=w", "\\\\\\k=v=w"},
      {"bytes", "\x80\xFF\x81", "\\bytes=\\x80\\xFF\\x81"},
      {"mixed", Gbk("中") + "\xFF\\", "\\mixed=中\\xFF\\x5C"},  // 0xFF 0x5C read as one character
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.line);
    const std::string line = EntryLine(e.key, e.stored);
    EXPECT_EQ(line, e.line);
    // The 1 is the line number given to ParseEntryLine.
    const Result<EntryText> back = ParseEntryLine(line, 1);
    ASSERT_TRUE(back) << back.Message();
    EXPECT_EQ(back->Key, e.key);
    EXPECT_EQ(back->Stored, e.stored);
  }

  struct Page {
    std::string name, statements;
    bool hasFile;
  } pages[] = {
      {Gbk("菜单"), "CLS(0);\r\nDS16(0,0,'" + Gbk("喆") + "',15);\r\n", true},
      {"", "CLS(0); BOX(0, 0, 9, 9, 1);", true},  // typed: no line end after the last
      {"x", "\r\n\r\nCLS(0);\r\n\r\n", true},
      {"only a name", "", true},
      {"lone LF", "CLS(0);\nCLS(1);", false},
      {"lone CR", "CLS(0);\rCLS(1);", false},
      {"bad byte", "DS16(0,0,'\xFF',1);", false},
      {"name\r\nbreak", "CLS(0);", false},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(GbkToUtf8(p.name));
    const auto text = PageFileText(p.name, p.statements);
    ASSERT_EQ(text.has_value(), p.hasFile);
    if (!text) continue;
    // Each page file must parse the same as written and with every LF turned into CRLF; 1023 is
    // the room passed to ParsePageFile.
    for (const std::string& lineEnds : {*text, ReplaceAll(*text, "\n", "\r\n")}) {  // a checkout may add CRs
      const Result<PageText> back = ParsePageFile(lineEnds, 1023);
      ASSERT_TRUE(back) << back.Message();
      EXPECT_EQ(back->Name, p.name);
      EXPECT_EQ(back->Statements, p.statements);
    }
  }
}

TEST(ProjectFolder, EveryKindOfContentComesBackExactlyAndExportsTheSameBytes) {
  OpenProgram a;
  FillWithEveryKindOfContent(*a.g);
  const fs::path out = a.home / "exported";
  ASSERT_TRUE(ExportProjectFolder(*a.g, out, false)) << a.LastShown();
  // The readable parts: pages as the console shows them, texts in UTF-8.
  EXPECT_EQ(ReadFile(out / "pages/003.txt"), "第3页喆堃\nCLS(0);\nDS16(0,0,'喆堃',15);\n");
  // An empty name leaves the first line blank, and typed statements keep their missing final line
  // end.
  EXPECT_EQ(ReadFile(out / "pages/004.txt"), "\nCLS(4); BOX(0, 0, 10, 10, 2);\nDS12(1,1,'a b',3);");
  EXPECT_TRUE(fs::exists(out / "ime/srf.ini"));
  EXPECT_TRUE(fs::exists(out / "generated/pymb.bin"));
  EXPECT_TRUE(fs::exists(out / "pictures/7.gif"));
  EXPECT_EQ(ReadFile(out / "files/notes/日志.txt"), "own file");
  EXPECT_NE(ReadFile(out / "project.txt").find("\nPrjName=智能家居演示\n"), std::string::npos);
  // Of the 128 pages, 126 to 128 have no file, so 125 files remain; pages with only a name still
  // get one.
  EXPECT_EQ(Snapshot(out / "pages").size(), 125u);  // pages 126..128 stay in project.txt

  OpenProgram b;
  // The import is given the first program's project file, so name, store, workspace and image can
  // all be compared with it.
  ASSERT_TRUE(ImportProjectFolder(*b.g, out, a.g->ProjectFile)) << b.LastShown();
  EXPECT_EQ(b.g->ProjectFile, a.g->ProjectFile);
  EXPECT_EQ(b.g->ProjectName, a.g->ProjectName);
  EXPECT_EQ(Entries(b.g->Store), Entries(a.g->Store));
  // With two entries under "twice", Value returns the first one.
  EXPECT_EQ(b.g->Store.Value("twice"), "first");
  EXPECT_EQ(Snapshot(b.g->Workspace()), Snapshot(a.g->Workspace()));
  EXPECT_TRUE(ImageOf(*b.g) == ImageOf(*a.g));

  // Exported again from the imported project: the same bytes.
  const fs::path again = b.home / "again";
  ASSERT_TRUE(ExportProjectFolder(*b.g, again, false)) << b.LastShown();
  // A second export from the imported project matches the first export byte for byte, which makes
  // export and import exact inverses on this content.
  EXPECT_EQ(Snapshot(again), Snapshot(out));
}

TEST(ProjectFolder, SourcesOnlyLeavesTheGeneratedDataOutAndTheImportTakesTheBaseData) {
  OpenProgram a;
  FillWithEveryKindOfContent(*a.g);
  const fs::path out = a.home / "sources";
  // The last argument true leaves out the generated folder.
  ASSERT_TRUE(ExportProjectFolder(*a.g, out, true)) << a.LastShown();
  EXPECT_FALSE(fs::exists(out / "generated"));
  OpenProgram b;
  WriteFile(b.home / "default.bin", "base data");
  ASSERT_TRUE(ImportProjectFolder(*b.g, out, b.home / "p.lmx")) << b.LastShown();
  // Without generated data, the import takes default.bin from the importing home as rom.bin and
  // writes no mini.sbin.
  EXPECT_EQ(ReadFile(b.g->Workspace() / "rom.bin"), "base data");
  EXPECT_FALSE(fs::exists(b.g->Workspace() / "mini.sbin"));
  EXPECT_EQ(Entries(b.g->Store).size(), Entries(a.g->Store).size());
}

// A small project's export, for the refusals.
struct Exported {
  // A small project built and exported in its own home serves as the starting point for every
  // refusal case below.
  OpenProgram source;
  fs::path dir = source.home / "exported";
  Exported() {
    Tglobal& g = *source.g;
    EXPECT_TRUE(AcceptNewProjectDialog(g, "Small", source.home / "small.lmx"));
    EXPECT_TRUE(PrepareNewProject(g));
    PutPage(g.Store, 1, Gbk("首页"), "CLS(0);\r\nBOX(0,0,9,9,1);\r\n");
    PutPage(g.Store, 2, "two", "CLS(2);\r\n");
    WriteFile(g.PicFolder() / "1.jpg", "jpeg");
    EXPECT_TRUE(SaveImeTexts(g.Workspace(), {"#S00 layout\r\n", "=a=" + Gbk("啊") + "\r\n"}));
    EXPECT_TRUE(ExportProjectFolder(g, dir, false)) << source.LastShown();
  }
};

TEST(ProjectFolder, RefusalsSayWhereAndWhyAndChangeNothing) {
  Exported exported;
  // append and write each return a change that edits one file inside a copied export folder.
  const auto append = [](const char* file, std::string text) {
    return [=](const fs::path& dir) { WriteFile(dir / file, ReadFile(dir / file) + text); };
  };
  const auto write = [](const char* file, std::string text) {
    return [=](const fs::path& dir) { WriteFile(dir / file, text); };
  };
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
    std::string message;  // the part after the folder's path
  } cases[] = {
      {"malformed line", write("project.txt", "BTL=6\n\nno equals sign\n"), "/project.txt:3: not an entry (KEY=VALUE)"},
      {"bad escape", write("project.txt", "\\a\\q=b\n"), "/project.txt:1: a \"\\\" that is neither"},
      {"no GBK form", write("project.txt", "BTL=6\nPrjName=😀\n"), "/project.txt:2: a character that GBK cannot hold"},
      {"key with a line break", write("project.txt", "\\a\\x0Db=c\n"), "/project.txt:1: the store key"},
      {"the project file's path", write("project.txt", "PrjFileName=/x.lmx\n"),
       "/project.txt:1: the project file's path"},
      {"a page twice", append("project.txt", "\npgcn1=CLS(1);\n"), "page 2 is also in"},
      {"page text without GBK form", append("pages/002.txt", "DS16(0,0,'😀',1);\n"),
       "/pages/002.txt:3: a character that GBK cannot hold"},
      {"page over its room", append("pages/001.txt", "\n" + std::string(1010, 'Q') + "\nCLS(1);\n"),
       "/pages/001.txt:5: the statements pass the page's room of 1023 bytes on this line (1039 bytes in all)"},
      {"page 1 over its room at 9600 baud",
       [](const fs::path& dir) {
         WriteFile(dir / "project.txt", ReplaceAll(ReadFile(dir / "project.txt"), "BTL=6", "BTL=2"));
         WriteFile(dir / "pages/001.txt", "x\n" + std::string(1021, 'Q'));
       },
       "/pages/001.txt:2: the statements pass the page's room of 1020 bytes"},
      {"page number out of range", write("pages/129.txt", "x\n"), "/pages/129.txt: page number out of range (1..128)"},
      {"page 0", write("pages/000.txt", "x\n"), "/pages/000.txt: page number out of range"},
      {"a page in two files", write("pages/1.txt", "x\n"), "/pages/1.txt: page 1 is also in"},
      {"unknown file", write("notes.txt", "x"), "/notes.txt: no part of an exported project"},
      {"unknown page file", write("pages/cover.txt", "x"), "/pages/cover.txt: no part of an exported project"},
      {"ime text without GBK form", append("ime/srf.ini", "#S01 😀\n"),
       "/ime/srf.ini:2: a character that GBK cannot hold"},
      {"the store as a file", write("files/prj.ini.key", "x"), "/files/prj.ini.key: the project store is made from"},
      {"one file twice", write("files/srf.ini", "x"), "/ime/srf.ini: the same file as"},
      {"no project.txt", [](const fs::path& dir) { fs::remove(dir / "project.txt"); }, ": no project.txt"},
      {"symbolic link to a file",
       [](const fs::path& dir) { fs::create_symlink("/etc/passwd", dir / "pictures/2.jpg"); },
       "/pictures/2.jpg: 文件格式不对 (a symbolic link)"},
      {"symbolic link to a folder",
       [](const fs::path& dir) {
         fs::create_directories(dir / "files");
         fs::create_directory_symlink("/etc", dir / "files/etc");
       },
       "/files/etc: 文件格式不对 (a symbolic link)"},
      {"name that leaves the folder", write("pictures/a\\..\\..\\x.jpg", "x"),
       "文件格式不对 (a name that leaves the folder)"},
      {"special file", [](const fs::path& dir) { ::mkfifo((dir / "pictures/fifo.jpg").c_str(), 0600); },
       "/pictures/fifo.jpg: 文件格式不对 (neither a file nor a folder)"},
  };
  // The target has a project open, with an extra picture, so each case can show that a refused
  // import keeps the open project.
  OpenProgram target;  // a project is open in the workspace the imports would replace
  ASSERT_TRUE(AcceptNewProjectDialog(*target.g, "Kept", target.home / "kept.lmx"));
  ASSERT_TRUE(PrepareNewProject(*target.g));
  WriteFile(target.g->PicFolder() / "9.jpg", "kept picture");
  const Files before = Snapshot(target.home.path());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = exported.source.home / ("case" + std::to_string(n++));
    // Each case edits a fresh copy of the export, so a change never leaks into the next case.
    fs::copy(exported.dir, dir, fs::copy_options::recursive);
    c.change(dir);
    EXPECT_FALSE(ImportProjectFolder(*target.g, dir, target.home / "imported.lmx"));
    // Each message starts with the refused folder's path.
    EXPECT_EQ(target.LastShown().rfind(dir.string(), 0), 0u) << target.LastShown();
    EXPECT_NE(target.LastShown().find(c.message), std::string::npos) << target.LastShown();
    EXPECT_EQ(target.g->ProjectFile, target.home / "kept.lmx");
  }
  // The whole target home is unchanged after all cases, so nothing staged during an import is left
  // behind.
  EXPECT_TRUE(Snapshot(target.home.path()) == before);  // nothing staged is left either

  // Too many bytes, as for an archive.
  ProjectFolder folder(target.home.path());
  folder.MaxImportBytes = 100;
  // A ProjectFolder over the target home with MaxImportBytes set to 100 refuses the full export by
  // its total size, with empty options.
  const Status big = folder.Import(exported.dir, target.home / "imported.lmx", {});
  EXPECT_NE(big.Message().find("bytes, more than the 100 bytes allowed"), std::string::npos) << big.Message();
  EXPECT_TRUE(Snapshot(target.home.path()) == before);
}

TEST(ProjectFolder, ExportReplacesAnEarlierExportAndRefusesOtherFolders) {
  Exported exported;
  Tglobal& g = *exported.source.g;
  // A hidden folder inside an earlier export survives a new export into the same place.
  WriteFile(exported.dir / ".git/HEAD", "ref");  // hidden: kept, never read
  g.Store.Put(PageNameKey(2), "");
  g.Store.Put(PageContentKey(2), "");
  ASSERT_TRUE(ExportProjectFolder(g, exported.dir, false));
  // A page emptied since the last export has its old file removed.
  EXPECT_FALSE(fs::exists(exported.dir / "pages/002.txt"));  // an emptied page leaves no file behind
  EXPECT_TRUE(fs::exists(exported.dir / "pages/001.txt"));
  EXPECT_EQ(ReadFile(exported.dir / ".git/HEAD"), "ref");

  WriteFile(exported.dir / "firmware.c", "int main;");
  const Files before = Snapshot(exported.dir);
  // A file that no export would write makes the folder count as foreign: the export is refused and
  // the folder left exactly as it was.
  EXPECT_FALSE(ExportProjectFolder(g, exported.dir, false));
  EXPECT_NE(exported.source.LastShown().find("it holds firmware.c"), std::string::npos);
  EXPECT_TRUE(Snapshot(exported.dir) == before);
  // Exporting into the workspace is refused before the folder is created.
  EXPECT_FALSE(ExportProjectFolder(g, g.Workspace() / "out", false));
  EXPECT_NE(exported.source.LastShown().find("it lies in the workspace"), std::string::npos);
  EXPECT_FALSE(fs::exists(g.Workspace() / "out"));
}

}  // namespace
}  // namespace panelcraft
