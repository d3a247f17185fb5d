// FlashImage: the 16 MB of a flash image, all erased (0xFF) at first.
//
// The bytes are made on first access. Filling 16 MB costs milliseconds of
// page faults and stores, and every start of the programs would pay them
// (on two cores, right beside the window system) for an image that a fresh
// session only reads as empty. Until the bytes exist, the reads that ask
// whether a range is erased, copy a few bytes out or read one byte answer
// from the erased state without making them.
//
// Readers on several threads may meet the first access: the bytes are made
// once and every reader gets the same ones. Writers need the usual care.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace panelcraft {

class FlashImage {
 public:
  static constexpr size_t Size = 16777216;
  static constexpr uint8_t Erased = 0xFF;

  FlashImage() = default;
  FlashImage(const FlashImage& other);
  FlashImage(FlashImage&& other) noexcept;
  FlashImage& operator=(const FlashImage& other);
  FlashImage& operator=(FlashImage&& other) noexcept;
  ~FlashImage();

  // Access to the bytes themselves makes them.
  uint8_t* data() { return Bytes(); }
  const uint8_t* data() const { return Bytes(); }
  uint8_t* begin() { return Bytes(); }
  uint8_t* end() { return Bytes() + Size; }
  const uint8_t* begin() const { return Bytes(); }
  const uint8_t* end() const { return Bytes() + Size; }
  uint8_t& operator[](size_t i) { return Bytes()[i]; }
  const uint8_t& operator[](size_t i) const { return Bytes()[i]; }
  static constexpr size_t size() { return Size; }

  // Whether the bytes exist; before they do, every byte reads 0xFF.
  bool Made() const { return bytes_.load(std::memory_order_acquire) != nullptr; }
  // Reads that leave the bytes unmade. `from + n` must not pass Size.
  uint8_t At(size_t i) const;
  void Read(size_t from, uint8_t* out, size_t n) const;
  bool IsErased(size_t from, size_t n) const;
  // Sets every byte to 0xFF.
  void Erase();

 private:
  uint8_t* Bytes() const;

  mutable std::atomic<uint8_t*> bytes_{nullptr};
};

}  // namespace panelcraft
