// Runs the run step of a core job on a worker thread and its apply step back
// on the UI thread (through the task runner). A job's log lines and progress
// reach its window through a feed (ui/job_feed.h, bound by ui/job_glue.h).
// While a job runs, Busy() is true and the windows disable what would start a
// second transfer.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "base/job.h"
#include "tasks/task_runner.h"

namespace panelcraft::ui {

class JobRunner : public QObject {
  Q_OBJECT
 public:
  explicit JobRunner(QObject* parent = nullptr);
  ~JobRunner() override;

  // Runs `run` on a worker thread, then `apply` with its result on the UI
  // thread. Returns false (and runs nothing) while another job runs.
  template <class R>
  bool Start(std::function<R()> run, std::function<void(R)> apply) {
    auto result = std::make_shared<R>();
    return StartErased([run = std::move(run), result] { *result = run(); },
                       [apply = std::move(apply), result] { apply(std::move(*result)); });
  }
  bool Busy() const { return busy_; }
  // The running job's stop flag (cleared when a job starts); the stop
  // buttons and the program's end set it.
  const StopFlag& Stop() const { return stop_; }
  void RequestStop() { stop_ = true; }
  // Waits for the running job to end (program end, tests).
  void Wait();

 signals:
  void BusyChanged(bool busy);

 private:
  bool StartErased(std::function<void()> run, std::function<void()> apply);
  TaskRunner* tasks_;  // the worker's results, applied on this object's thread
  std::atomic<bool> busy_{false};
  StopFlag stop_{false};
  std::thread worker_;
};

}  // namespace panelcraft::ui
