// The card writer's wizard ("SD(TF)卡工具", four steps) as a model without
// Qt: its marks, texts and buttons, the drives known at "开始", the card found
// after it and its remembered size. The window shows this state and maps its
// events here; the card jobs themselves run through RunCardJob.
//
// Drives present at "开始" are remembered by their key (serial or port, and
// size), so one of them inserted again is never taken for the card.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "base/result.h"
#include "sdcard/card_discovery.h"
#include "sdcard/card_writer.h"

namespace panelcraft {

class SdWizard {
 public:
  SdWizard(DeviceTable& table, CardAccess& access);

  // Called after every change of the state below.
  std::function<void()> Changed;
  // A line for the log (GBK).
  std::function<void(const std::string&)> Logged;

  // The state the window shows (texts GBK).
  std::array<bool, 4> Ok{};  // the marks ok1..ok4
  std::string T2, T3, T4;
  bool StartEnabled = true;
  bool FormatVisible = false;
  bool WriteVisible = false;
  bool WriteEnabled = true;
  bool Scanning = false;
  std::optional<DiskInfo> Card;  // the card found after "开始"
  uint64_t CardSize = 0;         // the remembered size

  // Emptied marks and texts, "开始" enabled, scanning over, "格式化" and
  // "数据写入" hidden. Every reset starts a new session.
  void Reset();
  // "开始": the removable drives present now become the known ones.
  void Start();
  // A drive arrived: while scanning, the first removable drive not known at
  // "开始" is the card; it is examined (prepared, file system or raw). A
  // failure to read it is returned for the caller to show.
  Status Arrival();
  // A drive was removed: reset.
  void Removal() { Reset(); }

  // A session number; the result of a job started in an earlier session
  // (before a removal) no longer changes the state.
  uint64_t Session() const { return session_; }

  // "格式化" and "数据写入": the planned jobs for the card.
  CardJob PlanFormat() const { return PlanCardFormat(CardSize); }
  CardJob PlanWrite(const std::filesystem::path& sdFolder, bool withRom, std::time_t now) const {
    return PlanCardWrite(sdFolder, CardSize, withRom, now);
  }
  // The question asked before a job: what is about to be overwritten.
  std::string Question(CardJobKind kind) const;

  void WriteStarted();
  // "数据写入:" + the address being written.
  void WriteProgress(const CardJob& job, uint64_t done);
  void FormatDone(const CardReport& report, uint64_t session);
  void WriteDone(const CardReport& report, uint64_t session);

 private:
  void Log(const std::string& line) {
    if (Logged) Logged(line);
  }
  void Notify() {
    if (Changed) Changed();
  }

  DeviceTable& table_;
  CardAccess& access_;
  std::set<std::string> known_;
  uint64_t session_ = 0;
};

// The question before a card job: the device's path, model and size, and
// that everything on it is overwritten (GBK).
std::string CardQuestion(CardJobKind kind, const std::string& path, const std::string& model, uint64_t size);

}  // namespace panelcraft
