/*
 * Encodes and decodes both Base64 alphabets with one shared pair of routines, which take the
 * alphabet or its lookup table as a parameter. Whole groups of three bytes or four characters go
 * through the main loop, and a shorter last group is handled after it. Padding stays outside the
 * decoder: the standard variant strips it first, while the URL-safe one passes its text straight
 * on.
 */
#include "platform/security/base64.h"

#include <array>
#include <cstdint>

namespace security {
namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Valid values are below 64, so OR-ing a group's values shows whether any was invalid.
constexpr std::uint8_t kInvalid = 0xff;

using DecodeTable = std::array<std::uint8_t, 256>;

// Inverts an alphabet at compile time: indexed by character, the table gives its 6-bit value, or
// kInvalid for characters outside the alphabet, "=" included.
constexpr DecodeTable decodeTable(const char* alphabet) {
  DecodeTable table{};
  table.fill(kInvalid);
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
  return table;
}

constexpr DecodeTable kStandardTable = decodeTable(kStandard);
constexpr DecodeTable kUrlSafeTable = decodeTable(kUrlSafe);

std::string encode(ByteView bytes, const char* alphabet, bool pad) {
  std::size_t whole = bytes.size() / 3 * 3;
  std::size_t rest = bytes.size() - whole;
  // A rest of one byte needs two characters and a rest of two needs three, or four with padding.
  // Five bytes thus give 4 + 4 = 8 characters padded and 4 + 3 = 7 unpadded.
  std::size_t length = whole / 3 * 4 + (rest == 0 ? 0 : pad ? 4 : rest + 1);
  // Prefilled with "=", so padding is simply the characters the code below leaves untouched.
  std::string text(length, '=');
  char* out = text.data();
  const std::uint8_t* in = bytes.data();
  for (std::size_t i = 0; i < whole; i += 3) {
    std::uint32_t group = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    *out++ = alphabet[(group >> 18) & 63];
    *out++ = alphabet[(group >> 12) & 63];
    *out++ = alphabet[(group >> 6) & 63];
    *out++ = alphabet[group & 63];
  }
  if (rest > 0) {
    // The missing bytes count as zero bits: the single byte 0x4d splits into 19 and 16, "TQ", and
    // "==" follows when padded.
    std::uint32_t group = in[whole] << 16;
    if (rest == 2) group |= in[whole + 1] << 8;
    *out++ = alphabet[(group >> 18) & 63];
    *out++ = alphabet[(group >> 12) & 63];
    if (rest == 2) *out++ = alphabet[(group >> 6) & 63];
  }
  return text;
}

// Decodes unpadded text; a length of 4n + 1 cannot come from any bytes.
std::optional<Bytes> decode(std::string_view text, const DecodeTable& table) {
  if (text.size() % 4 == 1) return std::nullopt;
  std::size_t whole = text.size() / 4 * 4;
  std::size_t rest = text.size() - whole;
  // A rest of two characters holds one byte and a rest of three holds two, so seven characters
  // give 3 + 2 = 5 bytes.
  Bytes bytes(whole / 4 * 3 + (rest == 0 ? 0 : rest - 1));
  std::uint8_t* out = bytes.data();
  auto value = [&](std::size_t i) { return table[static_cast<unsigned char>(text[i])]; };
  for (std::size_t i = 0; i < whole; i += 4) {
    std::uint8_t a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
    if ((a | b | c | d) == kInvalid) return std::nullopt;
    std::uint32_t group = (a << 18) | (b << 12) | (c << 6) | d;
    *out++ = static_cast<std::uint8_t>(group >> 16);
    *out++ = static_cast<std::uint8_t>(group >> 8);
    *out++ = static_cast<std::uint8_t>(group);
  }
  if (rest > 0) {
    // The length check above rules out a rest of one, so the second character exists; a missing
    // third counts as 0, which cannot trip the validity check.
    std::uint8_t a = value(whole), b = value(whole + 1), c = rest == 3 ? value(whole + 2) : 0;
    if ((a | b | c) == kInvalid) return std::nullopt;
    // Bits below the last whole byte are dropped, so "TQ" and "TR" both decode to 0x4d.
    std::uint32_t group = (a << 18) | (b << 12) | (c << 6);
    *out++ = static_cast<std::uint8_t>(group >> 16);
    if (rest == 3) *out++ = static_cast<std::uint8_t>(group >> 8);
  }
  return bytes;
}

}  // namespace

std::string base64Encode(ByteView bytes) { return encode(bytes, kStandard, true); }

std::optional<Bytes> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // Stops at two, so "T===" leaves "T=", whose "=" the table then rejects.
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
    ++padding;
  }
  // A padded final group keeps at least two characters; "=" anywhere else fails the lookup.
  return decode(text.substr(0, text.size() - padding), kStandardTable);
}

std::string base64UrlEncode(ByteView bytes) { return encode(bytes, kUrlSafe, false); }

std::optional<Bytes> base64UrlDecode(std::string_view text) { return decode(text, kUrlSafeTable); }

}  // namespace security
