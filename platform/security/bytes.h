#pragma once
// Byte buffers of the security routines. Owned bytes are base::Bytes; inputs are taken as a
// ByteView, which a text (its UTF-8 bytes), a byte vector or a span converts to, so callers hashing
// or encrypting a text need no copy.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value_types.h"

namespace security {

using Bytes = base::Bytes;

class ByteView {
 public:
  ByteView() = default;
  ByteView(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}
  ByteView(const Bytes& bytes) : data_(bytes.data()), size_(bytes.size()) {}
  ByteView(std::string_view text)
      : data_(reinterpret_cast<const std::uint8_t*>(text.data())), size_(text.size()) {}
  ByteView(const std::string& text) : ByteView(std::string_view(text)) {}
  ByteView(const char* text) : ByteView(std::string_view(text)) {}

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::uint8_t* begin() const { return data_; }
  const std::uint8_t* end() const { return data_ + size_; }
  // The first `count` bytes (all when there are fewer).
  ByteView first(std::size_t count) const {
    return std::span<const std::uint8_t>(data_, count < size_ ? count : size_);
  }
  // Up to `count` bytes from `offset` (none when it lies beyond the end).
  ByteView slice(std::size_t offset, std::size_t count) const {
    if (offset >= size_) return {};
    const std::size_t left = size_ - offset;
    return std::span<const std::uint8_t>(data_ + offset, count < left ? count : left);
  }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

inline Bytes toBytes(ByteView bytes) { return Bytes(bytes.begin(), bytes.end()); }
// The bytes as a std::string (for texts decoded or decrypted from bytes; no UTF-8 check).
inline std::string toString(ByteView bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
// Lowercase hexadecimal, two digits per byte.
std::string hexString(ByteView bytes);

}  // namespace security
