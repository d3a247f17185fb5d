// Fetching a demonstration project chosen on the start page: the item's
// file name (the text before its first "("), fetched from "/pnc/lmx/" + name
// into the folder the caller gives. When the server cannot deliver it (or
// none is configured) the copy shipped with the program is used, if there is
// one of that name (or of that name with ".lmx" added). The caller opens the
// project file that the report names.
//
// PrepareDemo is the prepare step (caller's thread), RunDemoDownload the run
// step (any thread); its log lines ("您选择了:" + name, ...) are what the
// start page shows while it waits.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/job.h"
#include "base/result.h"
#include "net/download.h"
#include "net/server.h"

namespace panelcraft {

// The file name of a start page item, refused when it is empty or could
// leave the folder (a "/", "\" or ":", a control character, "." or "..").
Result<std::string> DemoFileName(std::string_view item);

struct DemoRequest {
  ServerAddress Server;           // offline: only the bundled copy
  std::string Item;               // the start page's item (GBK)
  std::filesystem::path Folder;   // where the project file is saved
  std::filesystem::path Bundled;  // the copy shipped with the program; empty: none
  DownloadOptions Download;
};

// The request, with the bundled copy looked up in the data folder's "demos":
// the file of the item's name, else that name with ".lmx" added.
DemoRequest PrepareDemo(const ServerAddress& server, std::string_view item, const std::filesystem::path& folder);

// Its text is Reason (Messages stay empty). Failed or stopped: why there is
// no project file (to show). Done: the project file, perhaps with a notice
// as Reason: the download failed and the bundled copy is used.
struct DemoReport : JobReport {
  std::filesystem::path File;  // the project file to open, when done
  bool FromBundle = false;
};

DemoReport RunDemoDownload(const DemoRequest& request, JobSink& sink, const StopFlag& stop);

}  // namespace panelcraft
