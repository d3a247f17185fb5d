// The connection window's model and the link's jobs seen from the context:
// prepare (settings and an image snapshot taken out of Tglobal), the run step
// of DeviceLink or Upload, and apply (the report put into Tglobal, messages
// shown). A window runs the run step on a worker thread; the CLI and the
// tests call the Run... functions, which do the three in a row.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/job.h"
#include "base/result.h"
#include "device/device_link.h"
#include "device/upload.h"

namespace panelcraft {

class Tglobal;

class Connection {
 public:
  // Hooks DeviceLink's port into the context (received blocks, closing the
  // port when a project closes). `extraPorts` are added to the port list, and
  // so are the emulated displays linked in the home's link folder.
  Connection(Tglobal& g, DeviceLink& link, std::vector<std::string> extraPorts = {});
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Tglobal& g;
  DeviceLink& Link;
  const std::vector<std::string> ExtraPorts;
  // ExtraPorts and the links in LinkFolder() now.
  std::vector<std::string> AllExtraPorts() const;

  // Window state (GBK texts).
  std::vector<std::string> PortList;  // cbcomm's items
  std::string PortText;               // cbcomm's text; a typed name works
  int32_t BaudChoice = DeviceLink::FastBaud;
  std::string DelayText = "3";  // ysz, ms
  bool KeepRate = false;        // qz115200: no switch to 115200
  bool ConnectingShown = false;  // Label4, while a manual connection runs

  // Log lines ("连接日志:" first) reach every listener of Sink, on the job's
  // thread; LogLines is a copy of all of them.
  JobSink Sink;
  std::vector<std::string> LogLines() const;

  // Hooks for the windows, called on the thread that applies a report: the
  // link buttons changed; a display was found (the console comes to the
  // front).
  std::function<void()> LinkButtonsChanged;
  std::function<void()> ShowConsole;

  void FillPortList();
  std::string ConnectCaption() const;
  bool SearchEnabled() const;

  // Prepare: the settings of a step from the window state and the context.
  LinkSettings Settings() const;
  // Apply: the report into the window state and the context (link state,
  // the display's facts, a refresh once a display is found), then its
  // messages and hooks.
  void Apply(const LinkReport& report);

  // The connection window's three steps as jobs. Begin (prepare, caller's
  // thread) takes the link for the step and returns its settings; it refuses
  // with the busy message while another transfer runs, and shows the line
  // test's notice first. RunStep (any thread) runs the step; Finish (caller's
  // thread) applies its report and gives the link back.
  enum class Step { AutoSearch, ManualConnect, LineTest };
  std::optional<LinkSettings> Begin(Step step);
  LinkReport RunStep(Step step, const LinkSettings& settings, const StopFlag& stop);
  void Finish(const LinkReport& report);

  // The steps in a row; each refuses while another transfer runs. They
  // return whether they found a display that is connected now.
  bool AutoSearch(const StopFlag& stop);
  bool ManualConnect();
  void LineTest();

  // A line that went away while no job runs (an unplugged adapter, a display
  // that hung up): the link state falls back to no display, with a log line.
  // Returns whether it did.
  bool CheckLine();

 private:
  bool RunInARow(Step step, const StopFlag& stop);

  mutable std::mutex logMutex_;
  std::vector<std::string> log_;
};

// Prepare for an upload: the refresh (an image rebuilt from the workspace),
// then the checks — an image whose build ran out of room is never sent (the
// reason goes to the sink), and a display must be connected — and a snapshot
// of the image. Nothing is shown.
Result<UploadInput> PrepareUpload(Tglobal& g, UploadButton button, bool force, JobSink& sink);
// The start of an upload as the window and the command line make it, with
// every rule that refuses one, in this order: another transfer runs (one of
// the caller's, `otherJobRuns`, or one holding the link) — the busy message
// is shown and nothing is refreshed; then PrepareUpload's checks — a failed
// build is said in the log only (the refresh showed the build's messages),
// a missing link in a box. On success the link is held for the upload until
// FinishUpload.
std::optional<UploadInput> BeginUpload(Tglobal& g, DeviceLink& link, UploadButton button, bool force, JobSink& sink,
                                       bool otherJobRuns = false);
// Apply: a lost link leaves no display connected; the messages are shown.
void ApplyUpload(Tglobal& g, const Upload::Report& report);
// Apply after BeginUpload: the link is given back, then ApplyUpload.
void FinishUpload(Tglobal& g, DeviceLink& link, const Upload::Report& report);
// The three in a row; false when it did not run to its end (refused, stopped
// or failed).
bool RunUpload(Tglobal& g, Upload& upload, UploadButton button, bool force, JobSink& sink, const StopFlag& stop);

}  // namespace panelcraft
