// One HTTP download into a file, the way every download of the program is
// made: the body goes to a temporary file beside the target, which replaces
// the target only when the server answered 2xx and the whole body arrived.
// A failed or stopped download leaves no half file and keeps an older
// target as it was.
//
// Thread safety: DownloadFile may run on any thread, several at a time; it
// blocks until the transfer ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "base/job.h"
#include "base/result.h"

namespace panelcraft {

struct DownloadOptions {
  // Time to reach the server; short, so that a start without network is quick.
  std::chrono::milliseconds ConnectTimeout{3000};
  // Time for the whole transfer; 0: no limit.
  std::chrono::milliseconds Timeout{120000};
  // Largest body accepted; a larger one fails. 0: no limit.
  int64_t MaxBytes = 0;
  // Receives the progress as (bytes received, bytes expected or 0 while
  // unknown); none: no progress.
  JobSink* Sink = nullptr;
  // Looks at the complete body (the temporary file) before it replaces the
  // target and returns why it is refused, or an empty text to take it.
  std::function<std::string(const std::filesystem::path& body)> Check;
};

// HTTP GET of `url` (http or https; redirects followed) into `target`. The
// failure's message names the address and the reason: curl's error text,
// the HTTP status, or the file that could not be written. A stop request
// ends the transfer within about a second. A body is known to be complete
// when the server announced its length or sent it in chunks; an old-style
// body that just ends with the connection is taken as it came.
Status DownloadFile(const std::string& url, const std::filesystem::path& target, const DownloadOptions& options,
                    const StopFlag& stop);

}  // namespace panelcraft
