// Takes typed values from the front of a fuzzer's input; once the input is
// used up every value is 0, so a short input still makes a whole call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vga16::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }
  std::size_t left() const { return size_ - pos_; }

  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t word() {
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
  }
  std::int16_t int16() { return static_cast<std::int16_t>(word()); }
  std::int32_t int32() {
    const std::uint32_t low = word();
    return static_cast<std::int32_t>(low | (static_cast<std::uint32_t>(word()) << 16));
  }
  // Up to max bytes, as they stand.
  std::span<const std::uint8_t> bytes(std::size_t max) {
    const std::size_t n = max < left() ? max : left();
    std::span<const std::uint8_t> out(data_ + pos_, n);
    pos_ += n;
    return out;
  }
  std::string_view text(std::size_t max) {
    auto b = bytes(max);
    return {reinterpret_cast<const char*>(b.data()), b.size()};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace vga16::fuzz
