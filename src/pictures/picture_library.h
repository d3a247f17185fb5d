// The picture library: a picture folder, a Tjpglist loaded from it and the
// tile list whose order gives the picture numbers. The picture window works
// on the workspace's "temp/pic" in the ROM image layout; the SD card picture
// window on "sd/pic" in the SD card layout. Windows show the tiles and call
// these; the order is plain data here, so the CLI and tests drive it too.
//
// Nothing here shows a message: each operation returns the texts to show, in
// order, and the caller shows them. Generation is a job in three steps:
// PrepareGeneration on the library's thread copies the tile list (sharing
// the loaded pictures, which never change); GeneratePictureData runs on any
// thread with only that; the caller shows its report.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/job.h"
#include "base/result.h"
#include "pictures/jpglist.h"

namespace panelcraft {

enum class PictureLibraryKind {
  Project,  // temp/pic: JPEG and GIF files, picture n at entry n, "pic.idx"/"pic.sbin" in temp
  SdCard,   // sd/pic: JPEG files only, picture 1024 + k at entry k, files in sd
};

struct PictureTile {
  int32_t Slot = -1;           // the store slot of its picture; -1: the file did not decode
  std::string Hint;            // file name within the picture folder (GBK)
  std::filesystem::path File;  // the file itself
  std::string Problem;         // why it did not decode, or the decoder's warning of damaged pixels (GBK)
};

// What an operation of the library has to tell the user. Messages holds
// every text to show, in order (GBK), a failure's text among them (the
// first failure is Reason too); End says whether the operation as a whole
// failed.
struct PictureReport : JobReport {};

// The inputs of one generation run, in tile order.
struct PictureDataJob {
  PictureLibraryKind Kind = PictureLibraryKind::Project;
  std::filesystem::path OutputFolder;
  struct Item {
    std::string Hint;    // the file name, for messages
    PictureRef Picture;  // none: the file did not decode
  };
  std::vector<Item> Items;
  // Threads converting pictures (0: one per core); the files are the same
  // whatever the number.
  int32_t Workers = 0;

  std::filesystem::path IndexFile() const { return OutputFolder / "pic.idx"; }
  std::filesystem::path DataFile() const { return OutputFolder / "pic.sbin"; }
};

// Stopped: ended by the stop flag; no file was written.
struct PictureDataReport : PictureReport {
  uint32_t DataBytes = 0;  // the size of the data file written
};

class PictureLibrary {
 public:
  // `pictureFolder` holds the user's files; the two generated files go to
  // `outputFolder`.
  PictureLibrary(PictureLibraryKind kind, std::filesystem::path pictureFolder, std::filesystem::path outputFolder);

  // The largest picture file taken in: a JPEG of the largest picture the
  // data can hold at the best quality stays well below it.
  static constexpr uintmax_t kMaxPictureFileBytes = uintmax_t(64) << 20;

  const PictureLibraryKind Kind;
  const std::filesystem::path PictureFolder;
  const std::filesystem::path OutputFolder;
  Tjpglist Store;
  std::vector<PictureTile> Tiles;

  // The picture number of the tile at `position` (from 0).
  int32_t PictureNumber(size_t position) const;

  // Loads the folder again: numbered files (1 to 512) first in number order,
  // then the other names in the order a Windows folder lists them (letter
  // case aside; a project's GIF files before its JPEG files). A file that
  // does not decode keeps its place as a tile without a picture and is
  // reported; so is a JPEG with damaged pixels, which is used. Files beyond
  // the 512th picture and numbered names that are never listed (0.jpg,
  // 007.jpg …) are reported and get no tile. A missing folder lists nothing;
  // one that cannot be read is a failure.
  PictureReport RefreshList();

  // Moves the tile at `from` to `to` (positions from 0); false when either
  // is outside the list.
  bool MoveTile(size_t from, size_t to);

  // Renames the files after their list positions (through "_@" names, so
  // that no name in use is overwritten) and refreshes. A file whose new name
  // is taken keeps its name; a rename the file system refuses is a failure.
  PictureReport TidyFileNames();
  // The renaming part of TidyFileNames, without the refresh (which a window
  // runs on a worker); the list then no longer matches the folder until the
  // next refresh.
  PictureReport RenameByPositions();

  // Copies picture files from elsewhere into the picture folder (a drop onto
  // the window): files whose extension the library lists (".jpg" or, for a
  // project, ".gif"; ".jpeg" is copied as ".jpg") keep their names, with
  // "-2", "-3" … added when the name is taken; other files are reported and
  // left out. The caller refreshes afterwards.
  PictureReport ImportFiles(const std::vector<std::filesystem::path>& files);

  // The prepare step of generation: the tiles in list order with their
  // pictures as loaded at the last refresh.
  PictureDataJob PrepareGeneration() const;

  std::filesystem::path IndexFile() const { return OutputFolder / "pic.idx"; }
  std::filesystem::path DataFile() const { return OutputFolder / "pic.sbin"; }

 private:
  void AddTile(const std::filesystem::path& file, std::vector<std::string>& messages);
};

// The run step of generation, on any thread: writes the index and pixel
// files from the job's pictures in order, with progress 0..100 to the sink.
// Pictures that are too large or no longer fit the data area are reported by
// name and keep their entries free. Pictures are decoded and converted on
// the job's workers and put into the data in order. The stop flag is
// checked before each picture; a stopped run writes nothing. Both files are written to temporary
// files first, so a run that fails or stops leaves the old pair as it was.
// The last message of a run that wrote its files is the completion message.
PictureDataReport GeneratePictureData(const PictureDataJob& job, JobSink& sink, const StopFlag& stop);

// Reads a file's base name (up to the first "." that is not its first
// character) as a whole decimal number, with an optional sign; false when it
// is none. Numbers beyond the 32-bit range read as "above 512".
bool BaseNameNumber(const std::string& fileName, int64_t& number);

}  // namespace panelcraft
