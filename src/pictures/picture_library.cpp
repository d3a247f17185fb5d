#include "pictures/picture_library.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "base/files.h"
#include "base/ordered_work.h"
#include "base/text.h"
#include "base/msg.h"

namespace panelcraft {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool HasExtension(const fs::path& name, std::string_view ext) { return Lower(name.extension().string()) == ext; }

// Whether name `a` comes before `b` in a folder listing: byte by byte with
// ASCII letters upper-cased, the order in which Windows lists a folder on
// NTFS, so that a project made there keeps its picture numbers here ("aab",
// "arrow", "a_b", "Logo": "_" sorts after the capitals). Names that differ
// only in case follow byte order.
bool ListedBefore(const std::string& a, const std::string& b) {
  const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = upper(static_cast<unsigned char>(a[i])), cb = upper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The user's picture files of a folder by name, in listing order; none when
// the folder is missing.
Result<std::vector<fs::path>> FolderFiles(const fs::path& folder) {
  std::vector<fs::path> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec == std::errc::no_such_file_or_directory) return names;
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename());
  }
  if (ec) return Result<std::vector<fs::path>>::Failure(FileErrorText("cannot list", folder, ec.message()));
  std::sort(names.begin(), names.end(),
            [](const fs::path& a, const fs::path& b) { return ListedBefore(a.string(), b.string()); });
  return names;
}

// Puts two written temporary files in place of their targets, only when
// both are written; otherwise, and after a failed rename, removes them.
Status PlaceFilePair(const fs::path (&temporary)[2], const fs::path (&target)[2], Status written) {
  const auto failed = [&](std::string message) {
    std::error_code ec;
    for (const fs::path& file : temporary) fs::remove(file, ec);
    return Status::Failure(std::move(message));
  };
  if (!written) return failed(written.Message());
  for (int i = 0; i < 2; ++i) {
    std::error_code ec;
    fs::rename(temporary[i], target[i], ec);
    if (ec) return failed(FileErrorText("cannot write", target[i], ec.message()));
  }
  return Status::Success();
}

// Writes a temporary file whole, naming its target in a failure.
Status WriteTemporary(const fs::path& temporary, const fs::path& target, std::string_view bytes) {
  const Status written = SaveFileReplacing(temporary, bytes);
  if (written) return written;
  return Status::Failure(ReplaceAll(written.Message(), TextFromPath(temporary), TextFromPath(target)));
}

// Writes the data and index files: each goes to a temporary file first, and
// only when both are written do they replace the old pair, so that a full
// disk or a folder that cannot be written leaves the old pair as it was.
Status WriteFilePair(const fs::path& dataFile, std::string_view data, const fs::path& indexFile,
                     std::string_view index) {
  const fs::path temporary[2] = {TemporarySibling(dataFile), TemporarySibling(indexFile)};
  const fs::path target[2] = {dataFile, indexFile};
  Status written = WriteTemporary(temporary[0], dataFile, data);
  if (written) written = WriteTemporary(temporary[1], indexFile, index);
  return PlaceFilePair(temporary, target, written);
}

// The data file written while the data are made: the bytes that are final go
// to its temporary file as they come, so that the writing overlaps the
// converting on the workers. The first failure is kept, naming the data
// file; the temporary file is removed unless it was put in place.
class StreamedFile {
 public:
  explicit StreamedFile(const fs::path& target) : target_(target), temporary_(TemporarySibling(target)) {
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) Failed();
  }
  ~StreamedFile() {
    Close();
    std::error_code ec;
    fs::remove(temporary_, ec);  // nothing left once it is in place
  }
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  void Append(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Failed();
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }
  // Closes the file: the outcome of all the writing.
  Status Finish() {
    if (fd_ >= 0 && ::close(fd_) != 0) Failed();
    fd_ = -1;
    return outcome_;
  }
  const fs::path& Temporary() const { return temporary_; }

 private:
  void Failed() {
    if (outcome_) outcome_ = Status::Failure(FileErrorText("cannot write", target_, std::strerror(errno)));
    Close();
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  const fs::path target_;
  const fs::path temporary_;
  int fd_ = -1;
  Status outcome_;
};

// A run on workers: each worker decodes and converts whole pictures into
// bytes of its own, which are put into the data here in list order and
// written to the data file as they come (when the output folder is there
// already: a run that stops makes no folder). `place` tells each outcome.
OrderedEnd ConvertOnWorkers(const PictureDataJob& job, int workers, Tjpglist& store, const StopFlag& stop,
                            std::unique_ptr<StreamedFile>& stream,
                            const std::function<void(size_t, const Result<Tjpglist::Converted>&)>& place) {
  using Work = OrderedWork<Tjpglist::PicturePixels>;
  const int32_t storeMode = store.StoreMode;
  Work work(job.Items.size(), {workers, 0, &stop}, [&job, storeMode]() -> Work::Compute {
    auto band = std::make_shared<std::vector<uint8_t>>();
    return [&job, storeMode, band](size_t p) {
      const PictureRef& picture = job.Items[p].Picture;
      return picture ? Tjpglist::MakePixels(*picture, storeMode, *band) : Tjpglist::PicturePixels{};
    };
  });
  // Made while the workers convert the first pictures.
  store.Clear();
  std::error_code ec;
  if (fs::is_directory(job.OutputFolder, ec)) stream = std::make_unique<StreamedFile>(job.DataFile());
  uint32_t streamed = 0;
  return work.ConsumeInOrder([&](size_t p, Tjpglist::PicturePixels&& pixels) {
    const PictureDataJob::Item& item = job.Items[p];
    const int32_t entry = static_cast<int32_t>(p) + (job.Kind == PictureLibraryKind::Project ? 1 : 0);
    place(p, item.Picture ? store.PlacePixels(entry, *item.Picture, pixels) : Tjpglist::Converted::Written);
    // Everything before DataPos is final once a picture is placed.
    if (stream && store.DataPos > streamed) {
      stream->Append({reinterpret_cast<const char*>(store.DataArea.data()) + streamed, store.DataPos - streamed});
      streamed = store.DataPos;
    }
    return true;
  });
}

}  // namespace

bool BaseNameNumber(const std::string& fileName, int64_t& number) {
  const size_t dot = fileName.find('.');
  const std::string base = (dot == std::string::npos || dot == 0) ? fileName : fileName.substr(0, dot);
  size_t i = 0;
  const bool negative = !base.empty() && base[0] == '-';
  if (!base.empty() && (base[0] == '+' || base[0] == '-')) i = 1;
  if (i >= base.size()) return false;
  int64_t value = 0;
  for (; i < base.size(); ++i) {
    if (base[i] < '0' || base[i] > '9') return false;
    value = std::min<int64_t>(value * 10 + (base[i] - '0'), int64_t{1} << 40);
  }
  number = negative ? -value : value;
  return true;
}

PictureLibrary::PictureLibrary(PictureLibraryKind kind, fs::path pictureFolder, fs::path outputFolder)
    : Kind(kind), PictureFolder(std::move(pictureFolder)), OutputFolder(std::move(outputFolder)) {
  if (Kind == PictureLibraryKind::SdCard) {
    Store.StoreMode = 1;
    Store.BaseAddress = 8192;
  }
}

int32_t PictureLibrary::PictureNumber(size_t position) const {
  return static_cast<int32_t>(position) + (Kind == PictureLibraryKind::Project ? 1 : 1024);
}

void PictureLibrary::AddTile(const fs::path& name, std::vector<std::string>& messages) {
  PictureTile tile{-1, TextFromPath(name), PictureFolder / name, {}};
  if (Tiles.size() >= static_cast<size_t>(Tjpglist::SlotCount)) {
    messages.push_back(Msg::tr("图片超过512幅,此文件未列入: ") + tile.Hint);
    return;
  }
  if (const Result<int32_t> slot = Store.AddFile(tile.File); !slot) {
    messages.push_back(Msg::tr("图片文件无法读取,已跳过: ") + tile.Hint + " (" + slot.Message() + ")");
    tile.Problem = slot.Message();
  } else {
    tile.Slot = *slot;
    const std::string& warning = Store.FullPictures[static_cast<size_t>(tile.Slot)]->Warning;
    if (!warning.empty()) {
      messages.push_back(Msg::tr("图片文件已损坏,缺少的部分显示为灰色: ") + tile.Hint + " (" + warning + ")");
      tile.Problem = warning;
    }
  }
  Tiles.push_back(std::move(tile));
}

PictureReport PictureLibrary::RefreshList() {
  PictureReport report;
  Store.Unload();
  Tiles.clear();
  const Result<std::vector<fs::path>> listed = FolderFiles(PictureFolder);
  if (!listed) {
    report.Fail(listed.Message());
    report.Messages.push_back(listed.Message());
    return report;
  }
  const std::vector<fs::path>& files = *listed;
  std::map<std::string, fs::path> byLowerName;
  for (const fs::path& name : files) byLowerName.emplace(Lower(name.string()), name);

  const bool project = Kind == PictureLibraryKind::Project;
  std::set<fs::path> numbered;
  for (int n = 1; n <= 512; ++n)
    for (const char* ext : {".jpg", ".gif"}) {
      if (!project && std::string_view(ext) == ".gif") continue;
      const auto found = byLowerName.find(std::to_string(n) + ext);
      if (found == byLowerName.end()) continue;
      numbered.insert(found->second);
      AddTile(found->second, report.Messages);
    }
  for (const char* ext : {".gif", ".jpg"}) {
    if (!project && std::string_view(ext) == ".gif") continue;
    for (const fs::path& name : files) {
      if (!HasExtension(name, ext) || numbered.count(name)) continue;
      const std::string text = name.string();
      if (text.rfind("_@", 0) == 0) continue;  // left by an unfinished tidying
      int64_t number = 0;
      if (BaseNameNumber(text, number) && number <= 512) {
        report.Messages.push_back(Msg::tr("编号文件名只能是1到512,此文件未列入: ") + TextFromPath(name));
        continue;
      }
      AddTile(name, report.Messages);
    }
  }
  return report;
}

bool PictureLibrary::MoveTile(size_t from, size_t to) {
  if (from >= Tiles.size() || to >= Tiles.size()) return false;
  PictureTile tile = std::move(Tiles[from]);
  Tiles.erase(Tiles.begin() + static_cast<std::ptrdiff_t>(from));
  Tiles.insert(Tiles.begin() + static_cast<std::ptrdiff_t>(to), std::move(tile));
  return true;
}

PictureReport PictureLibrary::TidyFileNames() {
  PictureReport report = RenameByPositions();
  PictureReport refreshed = RefreshList();
  report.Messages.insert(report.Messages.end(), refreshed.Messages.begin(), refreshed.Messages.end());
  if (report.Ok() && !refreshed.Ok()) report.Fail(refreshed.Reason);
  return report;
}

PictureReport PictureLibrary::RenameByPositions() {
  PictureReport report;
  auto rename = [&](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::exists(from, ec) || fs::exists(to, ec)) return;  // a taken name is never overwritten
    fs::rename(from, to, ec);
    if (!ec) return;
    report.Messages.push_back(FileErrorText("cannot rename", from, ec.message()));
    if (report.Ok()) report.Fail(report.Messages.back());
  };
  auto extensionOf = [&](const PictureTile& tile) {
    return Kind == PictureLibraryKind::Project && HasExtension(tile.File.filename(), ".gif") ? ".gif" : ".jpg";
  };
  for (size_t p = 0; p < Tiles.size(); ++p)
    rename(Tiles[p].File, PictureFolder / ("_@" + std::to_string(p + 1) + extensionOf(Tiles[p])));
  if (Kind == PictureLibraryKind::Project) {
    for (size_t p = 0; p < Tiles.size(); ++p) {
      const std::string name = std::to_string(p + 1) + extensionOf(Tiles[p]);
      rename(PictureFolder / ("_@" + name), PictureFolder / name);
    }
  } else {
    for (int n = 1; n <= 512; ++n)
      rename(PictureFolder / ("_@" + std::to_string(n) + ".jpg"), PictureFolder / (std::to_string(n) + ".jpg"));
  }
  return report;
}

PictureReport PictureLibrary::ImportFiles(const std::vector<fs::path>& files) {
  PictureReport report;
  const bool project = Kind == PictureLibraryKind::Project;
  std::error_code ec;
  fs::create_directories(PictureFolder, ec);
  for (const fs::path& file : files) {
    const std::string ext = Lower(file.extension().string());
    if (ext != ".jpg" && ext != ".jpeg" && !(project && ext == ".gif")) {
      report.Messages.push_back((project ? Msg::tr("只能加入jpg或gif图片,此文件未加入: ") : Msg::tr("只能加入jpg图片,此文件未加入: ")) +
                                TextFromPath(file.filename()));
      continue;
    }
    if (fs::equivalent(file.parent_path(), PictureFolder, ec)) continue;  // already there
    // Read whole before it is copied: a file no picture of a display can
    // need is refused before it fills the memory and the folder.
    if (const uintmax_t size = fs::file_size(file, ec); !ec && size > kMaxPictureFileBytes) {
      report.Messages.push_back(Msg::tr("图片文件太大,此文件未加入: ") + TextFromPath(file.filename()));
      continue;
    }
    const std::string kept = ext == ".gif" ? ".gif" : ".jpg";
    const fs::path stem = file.stem();
    fs::path target = PictureFolder / (stem.string() + kept);
    for (int n = 2; fs::exists(target, ec); ++n) target = PictureFolder / (stem.string() + "-" + std::to_string(n) + kept);
    const Result<std::string> bytes = LoadFileBytes(file);
    const Status copied = bytes ? SaveFileReplacing(target, *bytes) : bytes.Outcome();
    if (!copied) {
      report.Messages.push_back(copied.Message());
      if (report.Ok()) report.Fail(copied.Message());
    }
  }
  return report;
}

PictureDataJob PictureLibrary::PrepareGeneration() const {
  PictureDataJob job;
  job.Kind = Kind;
  job.OutputFolder = OutputFolder;
  for (const PictureTile& tile : Tiles)
    job.Items.push_back({tile.Hint, tile.Slot < 0 ? nullptr : Store.FullPictures[static_cast<size_t>(tile.Slot)]});
  return job;
}

PictureDataReport GeneratePictureData(const PictureDataJob& job, JobSink& sink, const StopFlag& stop) {
  PictureDataReport report;
  const auto stopped = [&] {
    report.Messages.push_back(Msg::tr("图片数据生成已停止,文件未改动"));
    report.Stop(report.Messages.back());
    return report;
  };
  const bool project = job.Kind == PictureLibraryKind::Project;
  Tjpglist store;
  if (!project) {
    store.StoreMode = 1;
    store.BaseAddress = 8192;
  }
  const size_t count = job.Items.size();
  const auto progress = [&](size_t p) {
    sink.Progress(Percent(static_cast<int64_t>(p), static_cast<int64_t>(count)), 100);
  };
  const auto tell = [&](const PictureDataJob::Item& item, const Result<Tjpglist::Converted>& converted) {
    if (!converted) {
      report.Messages.push_back(Msg::tr("图片文件无法读取,已跳过: ") + item.Hint + " (" + converted.Message() + ")");
    } else if (*converted == Tjpglist::Converted::TooLarge) {
      report.Messages.push_back(Msg::tr("图片太大(宽度须小于5000,高度须小于1500),未生成: ") + item.Hint);
    } else if (*converted == Tjpglist::Converted::Full) {
      report.Messages.push_back(Msg::tr("图片数据已满,此图片未生成: ") + item.Hint);
    }
  };
  const int workers = WorkerCountOrDefault(job.Workers);
  std::unique_ptr<StreamedFile> stream;
  // One picture alone is converted as on one thread, where a large picture
  // is decoded and written by two threads of its own.
  if (workers <= 1 || count <= 1) {
    store.Clear();
    for (size_t p = 0; p < count; ++p) {
      if (stop) return stopped();
      progress(p);
      const PictureDataJob::Item& item = job.Items[p];
      const int32_t entry = static_cast<int32_t>(p) + (project ? 1 : 0);
      if (item.Picture) tell(item, store.ConvertPicture(entry, *item.Picture));
    }
  } else {
    const OrderedEnd end =
        ConvertOnWorkers(job, workers, store, stop, stream, [&](size_t p, const Result<Tjpglist::Converted>& converted) {
          progress(p);
          tell(job.Items[p], converted);
        });
    if (end == OrderedEnd::Stopped) return stopped();
  }
  if (stop) return stopped();
  sink.Progress(100, 100);
  const std::string_view index(reinterpret_cast<const char*>(store.IndexArea.data()), 4096);
  Status written;
  if (stream) {
    const fs::path temporary[2] = {stream->Temporary(), TemporarySibling(job.IndexFile())};
    const fs::path target[2] = {job.DataFile(), job.IndexFile()};
    written = stream->Finish();
    if (written) written = WriteTemporary(temporary[1], job.IndexFile(), index);
    written = PlaceFilePair(temporary, target, written);
  } else {
    std::error_code ec;
    fs::create_directories(job.OutputFolder, ec);
    written = WriteFilePair(job.DataFile(),
                            std::string_view(reinterpret_cast<const char*>(store.DataArea.data()), store.DataPos),
                            job.IndexFile(), index);
  }
  if (!written) {
    report.Fail(written.Message());
    report.Messages.push_back(written.Message());
    return report;
  }
  report.DataBytes = store.DataPos;
  report.Messages.push_back(project ? Msg::tr("生成完成!") : Msg::tr("图片生成完成!"));
  return report;
}

}  // namespace panelcraft
