/*
 * Holds received bytes under one mutex, with a flag and a block counter that let one thread wait
 * for bytes another thread appends.
 */
#include "device/receive_buffer.h"

namespace panelcraft {

void ReceiveBuffer::Append(std::string_view bytes) {
  {
    std::lock_guard lock(mutex_);
    bytes_.append(bytes);
    flag_ = true;
    ++generation_;
  }
  // Waiters are notified after the lock is released, so they do not wake only to block on it.
  changed_.notify_all();
}

void ReceiveBuffer::Clear() {
  std::lock_guard lock(mutex_);
  // Only the bytes are emptied; the flag and Generation keep their values.
  bytes_.clear();
}

std::string ReceiveBuffer::Text() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

bool ReceiveBuffer::Empty() const {
  std::lock_guard lock(mutex_);
  return bytes_.empty();
}

size_t ReceiveBuffer::Size() const {
  std::lock_guard lock(mutex_);
  return bytes_.size();
}

bool ReceiveBuffer::Contains(std::string_view marker) const {
  std::lock_guard lock(mutex_);
  return bytes_.find(marker) != std::string::npos;
}

bool ReceiveBuffer::Contains(std::string_view marker, size_t& searched) const {
  std::lock_guard lock(mutex_);
  if (searched > bytes_.size()) searched = 0;  // emptied meanwhile
  const size_t overlap = marker.empty() ? 0 : marker.size() - 1;
  // The last marker.size()-1 bytes are searched again, so a marker split across blocks is found:
  // with "|=OK" and searched at 10, the search starts at 7.
  const size_t from = searched > overlap ? searched - overlap : 0;
  searched = bytes_.size();
  return bytes_.find(marker, from) != std::string::npos;
}

bool ReceiveBuffer::ReceivedFlag() const {
  std::lock_guard lock(mutex_);
  return flag_;
}

void ReceiveBuffer::ClearReceivedFlag() {
  std::lock_guard lock(mutex_);
  flag_ = false;
}

uint64_t ReceiveBuffer::Generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

void ReceiveBuffer::WaitForNews(uint64_t seen, TimePoint until) const {
  std::unique_lock lock(mutex_);
  // Because wakes_ is read under the lock, only a Wake after this point ends the wait early.
  const uint64_t wakes = wakes_;
  changed_.wait_until(lock, until, [&] { return generation_ != seen || wakes_ != wakes; });
}

void ReceiveBuffer::Wake() {
  {
    std::lock_guard lock(mutex_);
    ++wakes_;
  }
  changed_.notify_all();
}

}  // namespace panelcraft
