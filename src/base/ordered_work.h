// OrderedWork: the items of a job computed on several threads and handed to
// one consumer strictly in their order, so that what the consumer writes is
// the same, byte for byte, as when one thread does everything.
//
//   OrderedWork<Row>::Run(count, {workers, window, &stop}, makeCompute, consume);
//
// or, to let the workers start while the calling thread does something else
// first, in two steps: OrderedWork<Row> work(count, options, makeCompute)
// starts them; work.ConsumeInOrder(consume) later hands the results over (once).
// Destroying the object stops the workers and waits for them.
//
// Each worker thread calls makeCompute() once, on its own thread, and keeps
// what it returns: the compute function with the worker's own state (a font
// face, a decoding buffer), used by that thread only. Workers take items in
// index order; compute(i) runs on a worker; consume(i, result) runs on the
// calling thread, for i = 0, 1, 2 … in turn, never two at once.
//
// Memory: at most `window` items are computed ahead of the consumer (taken
// but not yet consumed), so a run holds `window` results at most, whatever
// its length.
//
// Stop: the flag is read before each item is taken and before each result
// is consumed. Once it is set no item is started, the consumer returns
// Stopped at once and Run returns as soon as the items being computed are
// done (an item is the unit a stop waits for).
//
// Failures: an exception from compute(i) (or from a worker's makeCompute,
// charged to the first item that worker takes) is rethrown by Run on the
// calling thread when item i's turn comes, after the items before it were
// consumed; the other workers are stopped and joined first. consume may end
// the run early by returning false (Ended); an exception from consume ends it
// too and goes on to Run's caller.
//
// With workers <= 1 no thread is started: makeCompute, compute and consume
// all run on the calling thread, one item after the other.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "base/job.h"

namespace panelcraft {

// How many workers a run uses when the user asks for no number: one per core.
inline int DefaultWorkerCount() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// A worker count as asked for: 0 or less is the default.
inline int WorkerCountOrDefault(int asked) { return asked > 0 ? asked : DefaultWorkerCount(); }

enum class OrderedEnd {
  Finished,  // every item was consumed
  Stopped,   // the stop flag ended the run
  Ended,     // consume returned false
};

template <class Item>
class OrderedWork {
 public:
  using Compute = std::function<Item(size_t index)>;
  using MakeCompute = std::function<Compute()>;
  using Consume = std::function<bool(size_t index, Item&& item)>;

  struct Options {
    int Workers = 1;
    size_t Window = 0;  // items computed ahead of the consumer; 0: two per worker
    const StopFlag* Stop = nullptr;
  };

  static OrderedEnd Run(size_t count, const Options& options, const MakeCompute& makeCompute,
                        const Consume& consume) {
    if (options.Workers <= 1 || count <= 1) return RunHere(count, options.Stop, makeCompute, consume);
    OrderedWork work(count, options, makeCompute);
    return work.ConsumeAll(consume);
  }

  // Starts min(Workers, count) worker threads (at least one).
  OrderedWork(size_t count, const Options& options, MakeCompute makeCompute)
      : count_(count),
        window_(options.Window > 0 ? options.Window : 2 * static_cast<size_t>(std::max(options.Workers, 1))),
        stop_(options.Stop),
        makeCompute_(std::move(makeCompute)) {
    const size_t workers = std::min(count, static_cast<size_t>(std::max(options.Workers, 1)));
    threads_.reserve(workers);
    try {
      for (size_t w = 0; w < workers; ++w) threads_.emplace_back([this] { Work(); });
    } catch (...) {
      Quit();
      throw;
    }
  }
  // Stops the workers after the items they are computing and joins them.
  ~OrderedWork() { Quit(); }
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // Hands every result to `consume` in order, as Run does; once only.
  OrderedEnd ConsumeInOrder(const Consume& consume) { return ConsumeAll(consume); }

 private:
  struct Slot {
    bool Ready = false;
    std::optional<Item> Value;
    std::exception_ptr Error;
  };

  static bool StopSet(const StopFlag* stop) { return stop && stop->load(std::memory_order_relaxed); }

  static OrderedEnd RunHere(size_t count, const StopFlag* stop, const MakeCompute& makeCompute,
                            const Consume& consume) {
    if (count == 0) return OrderedEnd::Finished;
    const Compute compute = makeCompute();
    for (size_t i = 0; i < count; ++i) {
      if (StopSet(stop)) return OrderedEnd::Stopped;
      if (!consume(i, compute(i))) return OrderedEnd::Ended;
    }
    return OrderedEnd::Finished;
  }

  void Quit() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    spaceFree_.notify_all();
    for (std::thread& thread : threads_)
      if (thread.joinable()) thread.join();
  }

  void Work() {
    Compute compute;
    std::exception_ptr madeNot;
    try {
      compute = makeCompute_();
    } catch (...) {
      madeNot = std::current_exception();
    }
    std::unique_lock lock(mutex_);
    for (;;) {
      spaceFree_.wait(lock, [&] { return quit_ || next_ >= count_ || next_ < consumed_ + window_; });
      if (quit_ || next_ >= count_ || StopSet(stop_)) return;
      const size_t index = next_++;
      slots_.emplace_back();
      lock.unlock();
      Slot done;
      if (madeNot) {
        done.Error = madeNot;
      } else {
        try {
          done.Value.emplace(compute(index));
        } catch (...) {
          done.Error = std::current_exception();
        }
      }
      done.Ready = true;
      lock.lock();
      slots_[index - consumed_] = std::move(done);
      resultReady_.notify_one();
      if (madeNot) return;  // a worker without its state takes nothing more
    }
  }

  OrderedEnd ConsumeAll(const Consume& consume) {
    using namespace std::chrono_literals;
    for (size_t i = 0; i < count_; ++i) {
      Slot slot;
      {
        std::unique_lock lock(mutex_);
        // The stop flag gives no signal: it is looked at every few
        // milliseconds while the next result is awaited.
        while (slots_.empty() || !slots_.front().Ready) {
          if (StopSet(stop_)) return OrderedEnd::Stopped;
          resultReady_.wait_for(lock, 5ms);
        }
        slot = std::move(slots_.front());
        slots_.pop_front();
        ++consumed_;
      }
      spaceFree_.notify_all();
      if (slot.Error) std::rethrow_exception(slot.Error);
      if (StopSet(stop_)) return OrderedEnd::Stopped;
      if (!consume(i, std::move(*slot.Value))) return OrderedEnd::Ended;
    }
    return OrderedEnd::Finished;
  }

  const size_t count_;
  const size_t window_;
  const StopFlag* const stop_;
  const MakeCompute makeCompute_;

  std::mutex mutex_;
  std::condition_variable spaceFree_;    // a result was consumed, or the run ends
  std::condition_variable resultReady_;  // a result was computed
  size_t next_ = 0;                      // the next item to take
  size_t consumed_ = 0;                  // items handed to the consumer
  std::deque<Slot> slots_;               // items consumed_ .. next_ - 1
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace panelcraft
