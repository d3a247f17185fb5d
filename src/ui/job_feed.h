// The one way a running job's reports reach its window: gathered under a
// lock on the job's thread, handed to the window's thread as one batch at a
// time, at most about 30 batches a second. However many lines or progress
// steps a job reports (a line per glyph, a check per sector), the event loop
// holds at most one wake-up of a feed and the window repaints at its own pace.
//
// Threading: Handle() and what it returns may be used from any thread, also
// after the feed is gone (what is put then is dropped); everything else runs
// on the owner's thread.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tasks/task_runner.h"

namespace panelcraft::ui {

// The UI side of a feed: wakes, waits out the rest of the interval, then
// hands over.
class FeedPump : public QObject {
 public:
  static constexpr int IntervalMs = 33;  // about 30 batches a second

  FeedPump(std::function<void()> handOver, QObject* owner);
  // Wakes the pump from any thread (through the task runner).
  TaskRunner::Poster Poster() const { return tasks_->MakePoster(); }
  // Called on the owner's thread by a posted wake-up.
  void Woken();
  // Hands over what is gathered now (a job's end), waiting for nothing.
  void HandOverNow();

 private:
  std::function<void()> handOver_;
  TaskRunner* tasks_;
  QTimer delay_;
  QElapsedTimer since_;
};

// A batch of texts (log lines, received blocks) in the order they came.
struct TextBatch {
  std::vector<std::string> Texts;
  bool Empty() const { return Texts.empty(); }
};

template <class Batch>
class JobFeed {
 public:
  // What the job's side holds: the gathered batch and whether a wake-up is
  // on its way.
  class Shared {
   public:
    // Changes the gathered batch (from any thread) and wakes the pump when
    // it is not woken yet.
    template <class Change>
    void Put(Change&& change) {
      bool wake = false;
      {
        std::lock_guard lock(mutex_);
        change(batch_);
        wake = !woken_;
        woken_ = true;
      }
      if (wake) post_([pump = pump_] { pump->Woken(); });
    }
    Batch Take() {
      std::lock_guard lock(mutex_);
      woken_ = false;
      return std::exchange(batch_, Batch{});
    }

   private:
    friend class JobFeed;
    std::mutex mutex_;
    Batch batch_{};
    bool woken_ = false;
    TaskRunner::Poster post_;
    FeedPump* pump_ = nullptr;  // used only by tasks that run while it lives
  };

  // `show` runs on the owner's thread with each batch that is not Empty().
  JobFeed(QObject* owner, std::function<void(Batch&&)> show) : shared_(std::make_shared<Shared>()) {
    pump_ = new FeedPump(
        [shared = shared_, show = std::move(show)] {
          Batch batch = shared->Take();
          if (!batch.Empty()) show(std::move(batch));
        },
        owner);
    shared_->post_ = pump_->Poster();
    shared_->pump_ = pump_;
  }

  std::shared_ptr<Shared> Handle() const { return shared_; }
  // Hands over what is gathered now; nothing once the owner is gone.
  void HandOverNow() {
    if (pump_) pump_->HandOverNow();
  }
  // Ends the feed before its owner: what is put later is dropped.
  void Close() { delete pump_.data(); }

 private:
  std::shared_ptr<Shared> shared_;
  QPointer<FeedPump> pump_;  // a child of the owner
};

}  // namespace panelcraft::ui
