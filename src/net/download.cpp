/*
 * Downloads one URL into a file through the dynamically loaded libcurl. DownloadFile creates a new
 * temporary sibling with O_EXCL, fills a Transfer record and hands it to Fetch. Fetch sets up an
 * easy handle whose callbacks share that record: WriteBody appends to the file and enforces the
 * size cap, and OnProgress polls the stop flag and reports progress. Afterwards the file is
 * closed, passed to the optional Check, and renamed over the target only when every step
 * succeeded. Any error unlinks the temporary file.
 */
#include "net/download.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/files.h"
#include "net/curl_library.h"
#include "net/program_version.h"

namespace panelcraft {

namespace {

// One transfer's state, shared by DownloadFile and both callbacks. The flags record why a callback
// ended the transfer, so TransferError can name that cause instead of curl's generic code.
struct Transfer {
  int fd = -1;
  int64_t received = 0;
  int64_t maxBytes = 0;
  bool tooLarge = false;
  int writeErrno = 0;  // set when the temporary file could not be written
  const StopFlag* stop = nullptr;
  JobSink* sink = nullptr;
  curl_off_t lastReported = -1;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The test counts the bytes after this chunk. With a 64 MiB cap and 64 MiB already received, any
  // further chunk is refused before a byte is written.
  if (t.maxBytes > 0 && t.received + static_cast<int64_t>(bytes) > t.maxBytes) {
    t.tooLarge = true;
    return 0;  // anything but `bytes` ends the transfer with CURLE_WRITE_ERROR
  }
  size_t done = 0;
  // write may store fewer bytes than asked, so the loop resumes where it stopped and retries after
  // a signal interruption.
  while (done < bytes) {
    const ssize_t n = ::write(t.fd, data + done, bytes - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      t.writeErrno = errno;
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  t.received += static_cast<int64_t>(bytes);
  return bytes;
}

// Called often while data flows and about once a second while it does not.
int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  if (t.stop->load()) return 1;  // ends the transfer with CURLE_ABORTED_BY_CALLBACK
  // Progress is reported only when the received count changed, so the idle once-a-second calls do
  // not repeat the same values.
  if (t.sink && now != t.lastReported) {
    t.lastReported = now;
    t.sink->Progress(now, total);
  }
  return 0;
}

struct CurlDeleter {
  const CurlLibrary* api;
  void operator()(CURL* curl) const { api->EasyCleanup(curl); }
};

std::string Failure(const std::string& url, const std::string& reason) {
  return "cannot download " + url + ": " + reason;
}

// The reason of a failed transfer: what stopped it on our side, else curl's
// most specific text.
std::string TransferError(const CurlLibrary& api, CURLcode code, const Transfer& t, const char* detail,
                          const std::filesystem::path& target) {
  if (code == CURLE_ABORTED_BY_CALLBACK) return "stopped";
  if (t.tooLarge) return "larger than " + std::to_string(t.maxBytes) + " bytes";
  if (t.writeErrno != 0) return FileErrorText("cannot write", target, std::strerror(t.writeErrno));
  // detail is curl's error buffer; when curl wrote nothing into it, the generic text for the code
  // is used.
  return *detail ? detail : api.EasyStrerror(code);
}

// Runs the transfer into `t.fd`; returns the failure text, empty on success.
std::string Fetch(const std::string& url, const std::filesystem::path& target, const DownloadOptions& options,
                  Transfer& t) {
  const Result<const CurlLibrary*> loaded = LoadCurl();
  if (!loaded) return loaded.Message();
  const CurlLibrary& api = **loaded;
  std::unique_ptr<CURL, CurlDeleter> curl(api.EasyInit(), CurlDeleter{&api});
  if (!curl) return "the download library cannot start";
  char detail[CURL_ERROR_SIZE] = "";
  const std::string agent = "Panelcraft/" + OwnVersion().Text;
  CURL* c = curl.get();
  api.EasySetopt(c, CURLOPT_URL, url.c_str());
  api.EasySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  api.EasySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.EasySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  api.EasySetopt(c, CURLOPT_MAXREDIRS, 10L);
  api.EasySetopt(c, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM: downloads run on worker threads
  api.EasySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.ConnectTimeout.count()));
  api.EasySetopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.Timeout.count()));
  api.EasySetopt(c, CURLOPT_USERAGENT, agent.c_str());
  api.EasySetopt(c, CURLOPT_ERRORBUFFER, detail);
  api.EasySetopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
  api.EasySetopt(c, CURLOPT_WRITEDATA, &t);
  api.EasySetopt(c, CURLOPT_NOPROGRESS, 0L);
  api.EasySetopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  api.EasySetopt(c, CURLOPT_XFERINFODATA, &t);
  // curl refuses an announced length above the cap with CURLE_FILESIZE_EXCEEDED; WriteBody's check
  // covers bodies whose length is not announced.
  if (options.MaxBytes > 0) api.EasySetopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.MaxBytes));

  const CURLcode code = api.EasyPerform(c);
  if (code == CURLE_FILESIZE_EXCEEDED) return "larger than " + std::to_string(options.MaxBytes) + " bytes";
  if (code != CURLE_OK) return TransferError(api, code, t, detail, target);
  long status = 0;
  api.EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // curl reports success for any HTTP answer, so without this check a 404 page would replace the
  // target; only 2xx is taken.
  if (status < 200 || status > 299) return "the server answered HTTP " + std::to_string(status);
  return {};
}

}  // namespace

Status DownloadFile(const std::string& url, const std::filesystem::path& target, const DownloadOptions& options,
                    const StopFlag& stop) {
  if (stop.load()) return Status::Failure(Failure(url, "stopped"));
  const std::filesystem::path tmp = TemporarySibling(target);
  Transfer t;
  // O_EXCL refuses a temporary file that already exists rather than writing into it.
  t.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (t.fd < 0) return Status::Failure(Failure(url, FileErrorText("cannot write", target, std::strerror(errno))));
  t.maxBytes = options.MaxBytes;
  t.stop = &stop;
  t.sink = options.Sink;

  std::string error = Fetch(url, target, options, t);
  // close can report a deferred write error, so its failure counts unless an earlier error is
  // already kept.
  if (::close(t.fd) != 0 && error.empty()) error = FileErrorText("cannot write", target, std::strerror(errno));
  if (error.empty() && options.Check) error = options.Check(tmp);
  if (error.empty() && ::rename(tmp.c_str(), target.c_str()) != 0)
    error = FileErrorText("cannot write", target, std::strerror(errno));
  if (!error.empty()) {
    ::unlink(tmp.c_str());
    return Status::Failure(Failure(url, error));
  }
  return Status::Success();
}

}  // namespace panelcraft
