/*
 * Converts between UTF-8 and a few other encodings, giving either a complete result or none. UTF-8
 * itself is only validated and copied, with no converter opened. The other encodings go through
 * UTF-16 in the middle, using an ICU converter opened for the one call and closed by its owning
 * pointer on every return path. No state is kept between calls.
 */
#include "platform/base/text_encoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

#include "platform/base/icu_text.h"
#include "platform/base/text.h"

namespace base {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Callers deal with utf8 before opening a converter, so "UTF-8" is just the fallback here.
const char* converterName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::gb18030:
      return "GB18030";
    case TextEncoding::gb2312:
      return "GB2312";
    case TextEncoding::latin1:
      return "ISO-8859-1";
    case TextEncoding::utf8:
      break;
  }
  return "UTF-8";
}

// A converter that stops at the first character it cannot map either way, instead of writing a
// substitute. Converters hold state, so each call opens its own (ICU caches the tables).
Converter strictConverter(TextEncoding encoding) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(converterName(encoding), &status));
  if (U_FAILURE(status)) return nullptr;
  // ICU's default callbacks write substitutes and report success. With the stop callbacks an
  // unmappable character sets a failure status, which the callers turn into absent.
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

}  // namespace

std::optional<std::string> encodeText(std::string_view text, TextEncoding encoding) {
  // Checked before converting: a replacement character put in for bad bytes could be encoded in
  // GB18030 and would hide the error.
  if (!isValidUtf8(text)) return std::nullopt;
  if (encoding == TextEncoding::utf8) return std::string(text);
  Converter converter = strictConverter(encoding);
  if (!converter) return std::nullopt;
  icu::UnicodeString unicode = unicodeOf(text);
  UErrorCode status = U_ZERO_ERROR;
  // GB18030 needs at most four bytes per UTF-16 unit.
  std::string bytes(static_cast<std::size_t>(unicode.length()) * 4, '\0');
  // Returns the real length, and the buffer is then cut to it: "张" in GB2312 gets room for four
  // bytes and uses two. A buffer filled exactly, without a terminator, gives an ICU warning, which
  // U_FAILURE does not count.
  int32_t written =
      ucnv_fromUChars(converter.get(), bytes.data(), static_cast<int32_t>(bytes.size()),
                      unicode.getBuffer(), unicode.length(), &status);
  if (U_FAILURE(status)) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(written));
  return bytes;
}

std::optional<std::string> decodeText(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::utf8) {
    return isValidUtf8(bytes) ? std::optional<std::string>(bytes) : std::nullopt;
  }
  Converter converter = strictConverter(encoding);
  if (!converter) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // Every encoded byte gives at most one UTF-16 unit.
  icu::UnicodeString unicode;
  // The extra unit leaves room for the terminator and keeps the capacity above zero for empty
  // input.
  int32_t capacity = static_cast<int32_t>(bytes.size()) + 1;
  int32_t length = ucnv_toUChars(converter.get(), unicode.getBuffer(capacity), capacity,
                                 bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  // getBuffer leaves the string open for writing, and it cannot be used until releaseBuffer sets
  // its length; this must happen on failure too.
  unicode.releaseBuffer(U_SUCCESS(status) ? length : 0);
  if (U_FAILURE(status)) return std::nullopt;
  return utf8Of(unicode);
}

}  // namespace base
