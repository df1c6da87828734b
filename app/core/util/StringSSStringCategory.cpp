/*
 * Passes texts to the platform's decoder and parser; failure comes back as no value, distinct from
 * an empty result.
 */
#include "app/core/util/StringSSStringCategory.h"

#include "platform/base/text.h"
#include "platform/base/value.h"

std::optional<std::string> StringSSStringCategory::decodeURL(std::string_view text) {
  return base::percentDecode(text);
}

std::optional<base::Json> StringSSStringCategory::jsonVaule(std::string_view text) {
  return base::parseJson(text);
}
