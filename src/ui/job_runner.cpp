/*
 * Runs one job at a time: busy_ is claimed atomically, run executes on worker_, and apply is
 * posted back through tasks_.
 */
#include "ui/job_runner.h"

namespace panelcraft::ui {

JobRunner::JobRunner(QObject* parent) : QObject(parent), tasks_(new TaskRunner(this)) {}

JobRunner::~JobRunner() { Wait(); }

void JobRunner::Wait() {
  if (worker_.joinable()) worker_.join();
}

bool JobRunner::StartErased(std::function<void()> run, std::function<void()> apply) {
  bool expected = false;
  if (!busy_.compare_exchange_strong(expected, true)) return false;
  // Assigning to a joinable std::thread would terminate the program, so the previous worker is
  // joined before worker_ is replaced.
  Wait();  // the previous worker has handed over its result already
  stop_ = false;
  emit BusyChanged(true);
  worker_ = std::thread([this, run = std::move(run), apply = std::move(apply)]() mutable {
    run();
    tasks_->Post([this, apply = std::move(apply)] {
      // busy_ is cleared before apply runs, so Busy() is already false inside apply.
      busy_ = false;
      apply();
      emit BusyChanged(false);
    });
  });
  return true;
}

}  // namespace panelcraft::ui
