/*
 * Keeps the 16 MB image behind an atomic pointer that stays null until something needs the bytes
 * themselves. Bytes makes them, erased, on first demand, while At, Read and IsErased answer from
 * the erased state as long as the pointer is null. Copies and moves carry the null state along, so
 * copying an unmade image yields an unmade image.
 */
#include "flash/flash_image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace panelcraft {

namespace {

uint8_t* MakeErased() {
  auto* bytes = new uint8_t[FlashImage::Size];
  std::memset(bytes, FlashImage::Erased, FlashImage::Size);
  return bytes;
}

}  // namespace

FlashImage::FlashImage(const FlashImage& other) {
  // An unmade source leaves this copy unmade too.
  if (const uint8_t* source = other.bytes_.load(std::memory_order_acquire)) {
    auto* bytes = new uint8_t[Size];
    std::memcpy(bytes, source, Size);
    bytes_.store(bytes, std::memory_order_release);
  }
}

FlashImage::FlashImage(FlashImage&& other) noexcept
    : bytes_(other.bytes_.exchange(nullptr, std::memory_order_acq_rel)) {}

FlashImage& FlashImage::operator=(const FlashImage& other) {
  if (this == &other) return *this;
  // Bytes already made stay where they are, as a vector's would.
  if (const uint8_t* source = other.bytes_.load(std::memory_order_acquire))
    std::memcpy(Bytes(), source, Size);
  else
    Erase();
  return *this;
}

FlashImage& FlashImage::operator=(FlashImage&& other) noexcept {
  if (this != &other)
    delete[] bytes_.exchange(other.bytes_.exchange(nullptr, std::memory_order_acq_rel), std::memory_order_acq_rel);
  return *this;
}

FlashImage::~FlashImage() { delete[] bytes_.load(std::memory_order_acquire); }

uint8_t* FlashImage::Bytes() const {
  if (uint8_t* bytes = bytes_.load(std::memory_order_acquire)) return bytes;
  std::unique_ptr<uint8_t[]> made(MakeErased());
  uint8_t* expected = nullptr;
  // Another reader may have made them meanwhile: its bytes win.
  if (bytes_.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return made.release();
  // On a lost race the unique_ptr frees this thread's array, and the winner's pointer, left in
  // expected, is returned.
  return expected;
}

uint8_t FlashImage::At(size_t i) const {
  const uint8_t* bytes = bytes_.load(std::memory_order_acquire);
  return bytes ? bytes[i] : Erased;
}

void FlashImage::Read(size_t from, uint8_t* out, size_t n) const {
  if (const uint8_t* bytes = bytes_.load(std::memory_order_acquire))
    std::memcpy(out, bytes + from, n);
  else
    std::memset(out, Erased, n);
}

bool FlashImage::IsErased(size_t from, size_t n) const {
  const uint8_t* bytes = bytes_.load(std::memory_order_acquire);
  if (!bytes) return true;
  // A block at a time: the memory bar asks about all 16 MB at every refresh.
  static constexpr size_t Block = 4096;
  static const std::array<uint8_t, Block> erased = [] {
    std::array<uint8_t, Block> a;
    a.fill(Erased);
    return a;
  }();
  // With n = 10000 the loop compares 4096, 4096 and then 1808 bytes.
  for (size_t done = 0; done < n; done += Block)
    if (std::memcmp(bytes + from + done, erased.data(), std::min(Block, n - done)) != 0) return false;
  return true;
}

void FlashImage::Erase() {
  // Unmade bytes already read as erased, so nothing is made.
  if (uint8_t* bytes = bytes_.load(std::memory_order_acquire)) std::memset(bytes, Erased, Size);
}

}  // namespace panelcraft
