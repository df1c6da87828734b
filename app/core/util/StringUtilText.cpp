// The string extension's operations on texts, their measuring and the photo addresses.

#include <cmath>
#include <limits>
#include <vector>

#include "app/core/util/CoreHelpers.h"
#include "app/core/util/StringUtil.h"
#include "platform/base/regex.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/text_layout.h"

namespace {

// The byte length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The text cut into whole characters (code points), so no cut leaves half a character.
std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> result;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length =
        std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
    result.emplace_back(text.substr(at, length));
    at += length;
  }
  return result;
}

// The last "/"-separated part of the text (all of it without a "/").
std::string lastPathSegment(std::string_view text) {
  auto slash = text.rfind('/');
  return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

// The address without scheme and host, up to any query or fragment; none when nothing is left.
std::optional<std::string> pathOf(std::string_view address) {
  std::size_t start = 0;
  if (auto scheme = address.find("://"); scheme != std::string_view::npos) {
    start = address.find('/', scheme + 3);
    if (start == std::string_view::npos) return std::nullopt;
  }
  std::string_view path = address.substr(start);
  path = path.substr(0, path.find_first_of("?#"));
  if (path.empty()) return std::nullopt;
  return std::string(path);
}

}  // namespace

std::string StringUtil::trim(std::string_view text) { return base::trimWhitespace(text); }

std::string StringUtil::dNull(const std::optional<std::string>& text) {
  return text.value_or(std::string());
}

std::string StringUtil::dNull(const std::optional<std::string>& text, const std::string& fallback) {
  return text && !text->empty() ? *text : fallback;
}

bool StringUtil::isContainsString(std::string_view text, std::string_view target) {
  return !target.empty() && text.find(target) != std::string_view::npos;
}

std::size_t StringUtil::lengthUnicode(std::string_view text) {
  return (core_helpers::nonZeroUtf16Bytes(text) + 1) / 2;
}

long long StringUtil::numberString(std::string_view text) { return base::integerValueOfText(text); }

std::string StringUtil::replaceAllString(std::string_view text, std::string_view target,
                                         std::string_view replacement) {
  return base::replaceAll(text, target, replacement, base::CaseSensitivity::insensitive);
}

base::Json StringUtil::JsonToVaule(std::string_view text) {
  return base::parseJson(text).value_or(base::Json::object());
}

bool StringUtil::onlyHanCharacter(std::string_view text) {
  if (!base::isValidUtf8(text)) return false;
  for (const std::string& character : characters(text)) {
    if (character.size() != 3) return false;
  }
  return true;
}

ui::Size StringUtil::sizeWithFontEX(const std::string& text, const ui::Font& font) {
  return ui::sizeOfText(text, font);
}

ui::Size StringUtil::sizeWithFontEX(const std::string& text, const std::optional<ui::Font>& font,
                                    const ui::Size& size, int lineBreakMode) {
  ui::TextAttributes attributes;
  attributes.font = font;
  if (lineBreakMode != 0) {
    ui::ParagraphStyle style;
    style.lineBreakMode = ui::LineBreakMode::CharWrap;
    attributes.paragraphStyle = style;
  }
  ui::Rect bounds = ui::boundingRectOfText(
      text, size, ui::DrawingOptions::UsesLineFragmentOrigin | ui::DrawingOptions::UsesFontLeading,
      attributes);
  return {std::ceil(bounds.size.width), std::ceil(bounds.size.height)};
}

std::string StringUtil::omitForSize(const std::string& text, const ui::Size& size,
                                    const ui::Font& font) {
  const ui::Size column{size.width, std::numeric_limits<double>::max()};
  std::vector<std::string> source = characters(text);
  std::vector<std::string> result;
  auto joined = [&result] {
    std::string out;
    for (const auto& character : result) out += character;
    return out;
  };

  std::size_t next = 0;
  double previousHeight = 0;
  bool breakPending = false;
  while (next < source.size()) {
    if (breakPending) {
      // The last character wrapped: the break goes in front of it.
      result.insert(result.end() - 1, "\n");
    } else {
      result.push_back(source[next++]);
    }
    double height = sizeWithFontEX(joined(), font, column, 1).height;
    breakPending = previousHeight > 0 && height > previousHeight;
    if (next >= 2 && height > size.height) {
      result.resize(result.size() - std::min<std::size_t>(2, result.size()));
      result.push_back("…");
      break;
    }
    previousHeight = height;
  }
  return joined();
}

std::string StringUtil::trimUploadImageUrl(const std::string& address) {
  if (isContainsString(address, "/lstimg/")) {
    auto path = pathOf(address);
    if (!path) return address;
    constexpr std::string_view kMarker = "vadorurevar__";
    auto marker = path->find(kMarker);
    // Every photo address of this kind carries the marker; without it the path is the short form.
    if (marker == std::string::npos) return *path;
    std::string before = path->substr(0, marker);
    // The segment in front of the marker is the size prefix ("u_"); it goes wherever it stands.
    std::string sizePrefix = lastPathSegment(before);
    return base::replaceAll(before, sizePrefix, "") + path->substr(marker);
  }

  std::string result = address;
  if (isContainsString(address, "/2ru/")) {
    result = lastPathSegment(address);
  } else if (isContainsString(address, "/lstimg2/")) {
    static const auto hostAndTwoSegments = base::Regex::compile(R"(http://(.*?)/(\w+?)/(\w+?)/)");
    if (auto match = hostAndTwoSegments->firstMatch(address)) {
      base::TextRange matched = match->range();
      result = "/" + base::utf16Prefix(address, matched.location) +
               base::utf16Suffix(address, matched.end());
    }
  }
  for (std::string_view prefix : {"t_", "m_", "u_", "y_", "sh_"}) {
    result = base::replaceAll(result, prefix, "");
  }
  return result;
}
