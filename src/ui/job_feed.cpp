/*
 * Paces the UI side of a job feed: each hand-over restarts since_, and the one-shot delay timer
 * keeps hand-overs IntervalMs apart.
 */
#include "ui/job_feed.h"

namespace panelcraft::ui {

FeedPump::FeedPump(std::function<void()> handOver, QObject* owner)
    : QObject(owner), handOver_(std::move(handOver)), tasks_(new TaskRunner(this)) {
  delay_.setSingleShot(true);
  connect(&delay_, &QTimer::timeout, this, [this] { HandOverNow(); });
}

void FeedPump::Woken() {
  if (delay_.isActive()) return;
  // No hand-over yet counts as a full interval, so the first wake-up hands over at once; 10 ms
  // after a hand-over, the timer waits the other 23 ms.
  const qint64 waited = since_.isValid() ? since_.elapsed() : IntervalMs;
  if (waited >= IntervalMs)
    HandOverNow();
  else
    delay_.start(static_cast<int>(IntervalMs - waited));
}

void FeedPump::HandOverNow() {
  delay_.stop();
  since_.restart();
  handOver_();
}

}  // namespace panelcraft::ui
