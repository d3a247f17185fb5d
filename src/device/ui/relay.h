// Calls from another thread (a job's sink, the serial port's receive path)
// passed on to a window's thread for as long as the window lives. The
// callable that Poster returns may outlive the window: once the window is
// gone it drops what it is given.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>

namespace panelcraft::ui {

class Relay {
 public:
  explicit Relay(QObject* target) : shared_(std::make_shared<Shared>()) { shared_->target = target; }
  ~Relay() {
    std::lock_guard lock(shared_->mutex);
    shared_->target = nullptr;
  }
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;

  using Poster = std::function<void(std::function<void()>)>;
  // Queues a call on the target's thread; safe from any thread, at any time.
  Poster Post() const {
    return [shared = shared_](std::function<void()> fn) {
      std::lock_guard lock(shared->mutex);
      // A queued call to a target deleted before it runs is dropped by Qt.
      if (shared->target) QMetaObject::invokeMethod(shared->target, std::move(fn), Qt::QueuedConnection);
    };
  }

 private:
  struct Shared {
    std::mutex mutex;
    QObject* target = nullptr;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace panelcraft::ui
