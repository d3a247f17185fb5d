// Handing work to a Qt thread without Qt's queued functor calls.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace panelcraft {

// An object that runs, on its own thread, the tasks other threads hand it,
// in order.
// The tasks pass through a queue of its own under a mutex and the posted event
// only wakes the thread, so that the hand-over is one that thread checkers
// (which do not see into Qt's event queue) can follow.
class TaskRunner final : public QObject {
 public:
  explicit TaskRunner(QObject* parent = nullptr) : QObject(parent) {}

  void Post(std::function<void()> task) {
    auto* wake = new QEvent(QEvent::User);  // made before the lock: freed on the other side of it
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    QCoreApplication::postEvent(this, wake);
  }

  // Runs f here and waits until it has run. The waiting state is shared by
  // the two threads, so neither touches memory the other has given up (the
  // runner may still be leaving the mutex when the caller returns).
  void RunAndWait(const std::function<void()>& f) {
    struct Done {
      std::mutex m;
      std::condition_variable ran;
      bool done = false;
    };
    auto state = std::make_shared<Done>();
    Post([state, &f] {
      f();
      std::lock_guard lock(state->m);
      state->done = true;
      state->ran.notify_one();
    });
    std::unique_lock lock(state->m);
    state->ran.wait(lock, [&] { return state->done; });
  }

 protected:
  // One task for each wake-up: tasks keep their place among the other events
  // posted to this thread.
  void customEvent(QEvent*) override {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace panelcraft
