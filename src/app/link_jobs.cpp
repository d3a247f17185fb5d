/*
 * Runs the connection window's steps and the upload against the context. Connection keeps the
 * window's port, baud and delay choices and turns them into LinkSettings. After a DeviceLink step
 * it puts the report back into the link state, the image's device facts and the window. Its log is
 * gathered under a mutex, because the sink's callback runs on the job's thread. Each job holds the
 * link from Begin or BeginUpload until Finish or FinishUpload. Those give the link back before
 * applying; a refused begin has nothing to give back.
 */
#include "app/link_jobs.h"

#include <memory>

#include "app/global.h"
#include "base/text.h"
#include "device/device_info.h"
#include "device/transport.h"
#include "base/msg.h"

namespace panelcraft {

Connection::Connection(Tglobal& global, DeviceLink& link, std::vector<std::string> extraPorts)
    : g(global), Link(link), ExtraPorts(std::move(extraPorts)) {
  // Lines arrive on the job's thread while LogLines may run on another, so both take the lock.
  Sink.OnLog([this](const std::string& line) {
    std::lock_guard lock(logMutex_);
    log_.push_back(line);
  });
  Sink.Log(Msg::tr("连接日志:"));
  // The context reaches the port only through this hook. The destructor clears it, so closing a
  // project afterwards does not call into a destroyed Connection.
  g.ClosePort = [this] { Link.Disconnect(); };
}

Connection::~Connection() { g.ClosePort = nullptr; }

std::vector<std::string> Connection::LogLines() const {
  std::lock_guard lock(logMutex_);
  return log_;
}

std::string Connection::ConnectCaption() const { return DeviceLink::ConnectCaption(g.LinkState); }

bool Connection::SearchEnabled() const { return DeviceLink::SearchAllowed(g.LinkState); }

std::vector<std::string> Connection::AllExtraPorts() const {
  std::vector<std::string> ports = ExtraPorts;
  for (std::string& name : LinkFolderPorts(g.LinkFolder())) ports.push_back(std::move(name));
  return ports;
}

void Connection::FillPortList() {
  PortList = Link.PortList(AllExtraPorts());
  // The first item becomes the chosen port. When it is anything other than the no-port text, the
  // fast baud is chosen.
  PortText = PortList.front();
  if (PortText != Msg::tr("无串口")) BaudChoice = DeviceLink::FastBaud;
}

LinkSettings Connection::Settings() const {
  LinkSettings settings;
  settings.PortText = PortText;
  settings.Baud = BaudChoice;
  settings.DelayText = DelayText;
  settings.KeepRate = KeepRate;
  settings.State = g.LinkState;
  // The extra ports are gathered anew at each step, so a link made in the link folder since the
  // last step is found too.
  settings.ExtraPorts = AllExtraPorts();
  return settings;
}

void Connection::Apply(const LinkReport& report) {
  if (report.PortList) PortList = *report.PortList;
  PortText = report.PortText;
  BaudChoice = report.Baud;
  ConnectingShown = false;
  if (report.Device) ApplyDeviceFacts(*report.Device, g.Rom);
  // The menus and the link buttons are told only when the state really changes.
  const bool changed = g.LinkState != report.State;
  g.LinkState = report.State;
  if (changed) {
    g.UpdateMenus();
    if (LinkButtonsChanged) LinkButtonsChanged();
  }
  g.Messages.ShowAll(report.Messages);
  if (report.Found) {
    // After a found display the refresh rebuilds the image with the device facts just applied, and
    // saves the workspace.
    g.Refresh();
    if (report.ShowConsole && ShowConsole) ShowConsole();
  }
}

std::optional<LinkSettings> Connection::Begin(Step step) {
  // TryBeginJob tests and takes the link in one call. On refusal only the busy message is shown
  // and no settings are built.
  if (!Link.TryBeginJob()) {
    g.Messages.Show(DeviceLink::BusyMessage());
    return std::nullopt;
  }
  if (step == Step::LineTest) g.Messages.Show(DeviceLink::LineTestNotice());
  // The connecting label shows only for a connection started from no display; Apply hides it
  // again.
  if (step == Step::ManualConnect) ConnectingShown = g.LinkState == LinkState::NoDisplay;
  return Settings();
}

LinkReport Connection::RunStep(Step step, const LinkSettings& settings, const StopFlag& stop) {
  switch (step) {
    case Step::AutoSearch:
      return Link.AutoSearch(settings, Sink, stop);
    case Step::ManualConnect:
      return Link.ManualConnect(settings, Sink);
    case Step::LineTest:
      return Link.LineTest(settings, Sink);
  }
  return LinkReport{};
}

void Connection::Finish(const LinkReport& report) {
  // The link is given back before Apply, so the refresh and the hooks that Apply runs find it
  // free.
  Link.EndJob();
  Apply(report);
}

bool Connection::RunInARow(Step step, const StopFlag& stop) {
  const std::optional<LinkSettings> settings = Begin(step);
  if (!settings) return false;
  const LinkReport report = RunStep(step, *settings, stop);
  Finish(report);
  // A report that found a display but left the link anything but connected counts as failure.
  return report.Found && g.Connected();
}

bool Connection::AutoSearch(const StopFlag& stop) { return RunInARow(Step::AutoSearch, stop); }

// Nothing else holds this stop flag, so a manual connection always runs to its end.
bool Connection::ManualConnect() { return RunInARow(Step::ManualConnect, StopFlag{false}); }

void Connection::LineTest() { RunInARow(Step::LineTest, StopFlag{false}); }

bool Connection::CheckLine() {
  // Only a connected line counts as lost, and only with no job running and the port closed. While
  // a job runs, its own report decides.
  if (!g.Connected() || Link.Busy() || Link.Port.IsOpen()) return false;
  Sink.Log(PortText + Msg::tr("连接已断开!"));
  g.LinkState = LinkState::NoDisplay;
  g.UpdateMenus();
  if (LinkButtonsChanged) LinkButtonsChanged();
  return true;
}

Result<UploadInput> PrepareUpload(Tglobal& g, UploadButton button, bool force, JobSink& sink) {
  // The refresh runs before any check, so even a refused upload rebuilds and saves the project.
  g.Refresh();
  if (!g.LastBuildOk) {
    // The image of a failed build holds no pages and no placed fonts;
    // sending it would erase them on the display.
    const std::string reason = Msg::tr("工程数据生成失败，没有上传!");
    sink.Log(reason);
    return Result<UploadInput>::Failure(reason);
  }
  if (!g.Connected()) return Result<UploadInput>::Failure(Msg::tr("串口没有连接!"));
  UploadInput input;
  // The snapshot copies the Trom, so the upload reads its own image and not the context's, which a
  // later rebuild replaces.
  input.Image = std::make_shared<const Trom>(g.Rom);
  input.Button = button;
  input.Force = force;
  return input;
}

std::optional<UploadInput> BeginUpload(Tglobal& g, DeviceLink& link, UploadButton button, bool force, JobSink& sink,
                                       bool otherJobRuns) {
  // With otherJobRuns true the link is never taken, so nothing has to be given back.
  if (otherJobRuns || !link.TryBeginJob()) {
    g.Messages.Show(DeviceLink::BusyMessage());
    return std::nullopt;
  }
  Result<UploadInput> input = PrepareUpload(g, button, force, sink);
  if (!input) {
    // The link taken above is given back on every refusal from PrepareUpload.
    link.EndJob();
    if (g.LastBuildOk) g.Messages.Show(input.Message());
    return std::nullopt;
  }
  return std::move(input).Value();
}

void ApplyUpload(Tglobal& g, const Upload::Report& report) {
  if (report.LinkLost) {
    // A lost link drops to no display and updates the menus before the report's messages are
    // shown.
    g.LinkState = LinkState::NoDisplay;
    g.UpdateMenus();
  }
  g.Messages.ShowAll(report.Messages);
}

void FinishUpload(Tglobal& g, DeviceLink& link, const Upload::Report& report) {
  link.EndJob();
  ApplyUpload(g, report);
}

bool RunUpload(Tglobal& g, Upload& upload, UploadButton button, bool force, JobSink& sink, const StopFlag& stop) {
  const std::optional<UploadInput> input = BeginUpload(g, upload.Link(), button, force, sink);
  if (!input) return false;
  const Upload::Report report = upload.Run(*input, sink, stop);
  FinishUpload(g, upload.Link(), report);
  // A refused start returns false without running; otherwise the report's own outcome is returned.
  return report.Ok();
}

}  // namespace panelcraft
