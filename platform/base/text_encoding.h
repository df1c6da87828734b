#pragma once
// Texts to and from the Chinese national encodings (ICU converters). Texts are UTF-8; encoded forms
// are byte strings. Conversions are strict: a character the target cannot hold, or bytes that are
// not valid in the source, give absent rather than a replacement character. Safe on any thread.

#include <optional>
#include <string>
#include <string_view>

namespace base {

enum class TextEncoding {
  utf8,
  gb18030,  // holds all of Unicode; the form some servers want for parameters and answers
  gb2312,   // EUC-CN: simplified Chinese, Latin, a few symbols; no emoji, no traditional forms
  // ISO 8859-1: every byte is the character of its own number, so any bytes decode and the ASCII
  // among them stays where it was (scraped pages of unknown encoding).
  latin1,
};

// `text` (UTF-8) in `encoding`; absent when it is not valid UTF-8 or has a character the encoding
// cannot represent.
std::optional<std::string> encodeText(std::string_view text, TextEncoding encoding);
// `bytes` in `encoding` as UTF-8; absent when they are not valid in that encoding.
std::optional<std::string> decodeText(std::string_view bytes, TextEncoding encoding);

}  // namespace base
