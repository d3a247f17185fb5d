// The one binding of a job to its window: the job's sink feeds the window's
// log, progress bar and stop button through a throttled feed, the job runs
// on the job runner, and its apply step runs on the UI thread after the last
// lines and progress are shown, and only while the window lives.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QProgressBar>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/job.h"
#include "ui/job_feed.h"
#include "ui/job_runner.h"

namespace panelcraft::ui {

// What a job reported since the last batch.
struct JobBatch {
  std::vector<std::string> Lines;  // GBK, in order
  bool HasProgress = false;        // the latest progress
  int64_t Done = 0, Total = 0;
  bool Empty() const { return Lines.empty() && !HasProgress; }
};

// What a window shows of a running job; every part may be left out.
struct JobView {
  QProgressBar* Bar = nullptr;      // the percent of the progress
  QAbstractButton* Stop = nullptr;  // enabled while the job runs; a click stops it
  std::function<void(const std::string& gbkLine)> Line;       // each log line
  std::function<void(int64_t done, int64_t total)> Progress;  // the latest progress, beside the bar
};

// The UI side of one running job: its sink, its feed and the view.
class JobBinding {
 public:
  JobBinding(JobRunner& jobs, QObject* window, JobView view);
  ~JobBinding() { feed_.Close(); }
  JobBinding(const JobBinding&) = delete;
  JobBinding& operator=(const JobBinding&) = delete;
  std::shared_ptr<JobSink> SharedSink() const { return sink_; }
  // The job started (true) or did not; at its end: the feed's last batch.
  void Started(bool started);
  void End();

 private:
  void Show(JobBatch&& batch);
  JobRunner& jobs_;
  JobView view_;
  QPointer<QProgressBar> bar_;
  QPointer<QAbstractButton> stop_;
  QMetaObject::Connection stopClicked_;
  std::shared_ptr<JobSink> sink_ = std::make_shared<JobSink>();
  JobFeed<JobBatch> feed_;
};

// Runs `run` on the job runner's worker with a sink bound to `view`; then
// `apply` with its report on the UI thread, if `window` still lives. False
// (and nothing runs) while another job runs.
template <class R>
bool RunJob(JobRunner& jobs, QObject* window, JobView view, std::function<R(JobSink&, const StopFlag&)> run,
            std::function<void(R)> apply) {
  auto binding = std::make_shared<JobBinding>(jobs, window, std::move(view));
  const StopFlag& stop = jobs.Stop();
  QPointer<QObject> self = window;
  const bool started = jobs.Start<R>(
      [sink = binding->SharedSink(), run = std::move(run), &stop] { return run(*sink, stop); },
      [self, binding, apply = std::move(apply)](R report) {
        binding->End();
        if (self) apply(std::move(report));
      });
  binding->Started(started);
  return started;
}

}  // namespace panelcraft::ui
