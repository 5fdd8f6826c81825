#pragma once
// A reply as the readers see it: a stream of bytes read in pieces.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

class ReplyStream {
 public:
  virtual ~ReplyStream() = default;
  // Up to buffer.size() bytes; fewer only at the end of the reply or on an
  // error.
  virtual std::size_t Read(std::span<uint8_t> buffer) = 0;
};

// A reply held in memory, for the fuzz targets and tests.
class MemoryReplyStream : public ReplyStream {
 public:
  explicit MemoryReplyStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  std::size_t Read(std::span<uint8_t> buffer) override {
    const std::size_t take = std::min(buffer.size(), bytes_.size() - position_);
    if (take > 0) std::memcpy(buffer.data(), bytes_.data() + position_, take);
    position_ += take;
    return take;
  }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t position_ = 0;
};
