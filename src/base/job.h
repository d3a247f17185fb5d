// What every long job (search, connection, line test, upload, font run,
// picture data, SD data, card writing) gets besides its inputs: a sink for
// its log lines and progress, and a stop flag.
//
// A job runs in three steps. Prepare, on the caller's thread, copies what the
// job needs out of the context (an image snapshot, port and rate, settings).
// Run, on any thread, uses only those inputs, the sink and the stop flag, and
// returns a report (a JobReport: how it ended and the messages to show, with
// the job's own figures). Apply, back on the caller's thread, puts the report
// into the context and shows its messages.
// The CLI does the three in a row; the GUI's job runner does Run on a worker
// thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace panelcraft {

// A request to end a job early; every long job checks it between steps and
// ends at the next check. Any thread may set it.
using StopFlag = std::atomic<bool>;

// done of total as a whole percent, 0 while the total is not known.
inline int Percent(int64_t done, int64_t total) { return total > 0 ? static_cast<int>(done * 100 / total) : 0; }

// How a job ended.
enum class JobEnd {
  Done,     // it ran to its end
  Stopped,  // the stop flag ended it early
  Failed,   // something kept it from its end
};

// What every job's report holds; each report type adds its own figures. A
// report says how the job ended, why (a failure's or a stop's text, or the
// notice of a job that was done; empty when there is nothing to say) and
// the texts to show the user, in order. A job whose only text is its Reason
// leaves Messages empty; each report type says which of the two its caller
// shows. Texts are GBK.
struct JobReport {
  JobEnd End = JobEnd::Done;
  std::string Reason;
  std::vector<std::string> Messages;

  bool Ok() const { return End == JobEnd::Done; }
  bool Stopped() const { return End == JobEnd::Stopped; }
  bool Failed() const { return End == JobEnd::Failed; }
  void Fail(std::string reason) {
    End = JobEnd::Failed;
    Reason = std::move(reason);
  }
  void Stop(std::string reason = {}) {
    End = JobEnd::Stopped;
    Reason = std::move(reason);
  }
};

// Log lines and progress of a job, handed to every listener in the order
// they were added. Listeners are called on the job's thread: a window's
// listener passes them on to the UI thread. Adding a listener while a job
// reports is allowed.
class JobSink {
 public:
  using LogListener = std::function<void(const std::string& gbkLine)>;
  // done of total units (for example percent of 100, or sectors).
  using ProgressListener = std::function<void(int64_t done, int64_t total)>;

  void OnLog(LogListener listener) {
    std::lock_guard lock(mutex_);
    logListeners_.push_back(std::move(listener));
  }
  void OnProgress(ProgressListener listener) {
    std::lock_guard lock(mutex_);
    progressListeners_.push_back(std::move(listener));
  }

  void Log(const std::string& gbkLine) const {
    for (const auto& listener : Snapshot(logListeners_)) listener(gbkLine);
  }
  void Progress(int64_t done, int64_t total) const {
    for (const auto& listener : Snapshot(progressListeners_)) listener(done, total);
  }

 private:
  template <class L>
  std::vector<L> Snapshot(const std::vector<L>& listeners) const {
    std::lock_guard lock(mutex_);
    return listeners;
  }

  mutable std::mutex mutex_;
  std::vector<LogListener> logListeners_;
  std::vector<ProgressListener> progressListeners_;
};

}  // namespace panelcraft
