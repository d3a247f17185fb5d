// The one way work reaches a Qt thread from other threads: a task runner.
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
// in order. Tasks handed over after it is gone are dropped, so a poster may
// outlive it (a port's receive path, a job's sink).
// The tasks pass through a queue of its own under a mutex and the posted event
// only wakes the thread, so that the hand-over is one that thread checkers
// (which do not see into Qt's event queue) can follow.
class TaskRunner final : public QObject {
 public:
  using Task = std::function<void()>;
  // Hands a task to the runner, from any thread, at any time.
  using Poster = std::function<void(Task)>;

  explicit TaskRunner(QObject* parent = nullptr) : QObject(parent), queue_(std::make_shared<Queue>()) {
    queue_->runner = this;
  }
  ~TaskRunner() override {
    std::lock_guard lock(queue_->mutex);
    queue_->runner = nullptr;
    queue_->tasks.clear();
  }

  void Post(Task task) const { queue_->Post(std::move(task)); }
  Poster MakePoster() const {
    return [queue = queue_](Task task) { queue->Post(std::move(task)); };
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
    Task task;
    {
      std::lock_guard lock(queue_->mutex);
      if (queue_->tasks.empty()) return;
      task = std::move(queue_->tasks.front());
      queue_->tasks.pop_front();
    }
    task();
  }

 private:
  struct Queue {
    std::mutex mutex;
    std::deque<Task> tasks;
    TaskRunner* runner = nullptr;  // null once the runner is gone

    void Post(Task task) {
      auto* wake = new QEvent(QEvent::User);
      std::lock_guard lock(mutex);
      if (!runner) {
        delete wake;
        return;
      }
      tasks.push_back(std::move(task));
      // Under the lock: the runner cannot go away in between; Qt drops the
      // events of an object that is deleted before they are delivered.
      QCoreApplication::postEvent(runner, wake);
    }
  };
  std::shared_ptr<Queue> queue_;
};

}  // namespace panelcraft
