// KZCore's texts: measuring, HTML and JSON, validators; and its view effects.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/core/util/CoreHelpers.h"
#include "app/core/util/KZCore.h"
#include "platform/base/regex.h"
#include "platform/base/scanner.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/bezier_path.h"
#include "platform/ui/layer.h"
#include "platform/ui/layer_animation.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/view.h"
#include "platform/ui/visual_effect_view.h"

namespace {

// Measures text, re-keys dictionaries, strips HTML tags, reads and writes JSON, checks field texts
// and applies view effects. The JSON readers end in base::parseJson, and the dictionary and array
// variants filter its result through ofKind; both writers go through dataToJsonString, which has
// isWritableJson walk the value before it is dumped. Validators other than the two number scanners
// pass a pattern to matches, where a missing text counts as no match. No state is kept between
// calls, though the view effects change the layer of the view they are given.
bool matches(const std::optional<std::string>& text, std::string_view pattern) {
  return text && base::textMatches(*text, pattern);
}

ui::Size roundedUp(const ui::Rect& bounds) {
  return {std::ceil(bounds.size.width), std::ceil(bounds.size.height)};
}

// Shared by both measuring methods, so plain and attributed text are measured under the same
// options.
constexpr std::uint32_t kMeasuringOptions =
    ui::DrawingOptions::UsesLineFragmentOrigin | ui::DrawingOptions::UsesFontLeading;

// Only the top level is converted; nested dictionaries are copied with their keys as they are.
// Anything but a dictionary gives an empty one.
base::Json withKeys(const base::Json& dictionary, int (*convert)(int)) {
  base::Json result = base::Json::object();
  if (!dictionary.is_object()) return result;
  for (const auto& [key, value] : dictionary.items()) {
    std::string converted = key;
    // Keys are converted byte by byte. The unsigned char parameter matters: toupper and tolower
    // are undefined for negative values, which the bytes of non-ASCII keys can be where char is
    // signed.
    std::transform(converted.begin(), converted.end(), converted.begin(),
                   [convert](unsigned char c) { return static_cast<char>(convert(c)); });
    // Keys that differ only in case fall together, as "Id" and "ID" do, and the one visited last
    // keeps its value.
    result[converted] = value;
  }
  return result;
}

// What JSON text can hold: no dates, bytes or absent values, no infinite or NaN numbers.
bool isWritableJson(const base::Json& value) {
  if (base::isAbsent(value) || value.is_binary()) return false;
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  if (value.is_structured()) {
    // Walks arrays and dictionary values to any depth; one element that cannot be written refuses
    // the whole value.
    for (const auto& element : value) {
      if (!isWritableJson(element)) return false;
    }
  }
  return true;
}

// `kind` is a test such as is_object. A failed parse and a value of the wrong kind both come back
// as none, so callers cannot tell them apart.
std::optional<base::Json> ofKind(std::optional<base::Json> value,
                                 bool (base::Json::*kind)() const) {
  if (!value || !((*value).*kind)()) return std::nullopt;
  return value;
}

}  // namespace

// ---------------------------------------------------------------- Text measuring

ui::Size KZCore::sizeOfString(const std::string& text, const ui::Size& size,
                              const std::optional<ui::Font>& font) {
  ui::TextAttributes attributes;
  attributes.font = font;
  return roundedUp(ui::boundingRectOfText(text, size, kMeasuringOptions, attributes));
}

ui::Size KZCore::sizeOfAttributedString(const ui::AttributedString& text, const ui::Size& size) {
  return roundedUp(ui::boundingRectOfText(text, size, kMeasuringOptions));
}

long KZCore::textLength(const std::string& text) {
  double length = 0;
  // "车A" adds 1 and 0.5 and rounds up to 2. A character outside the basic plane, such as an emoji,
  // arrives as two surrogate halves of ½ each and counts 1.
  for (char16_t unit : base::toUtf16(text)) {
    // Units of three UTF-8 bytes (U+0800 and up, not a surrogate half) count whole.
    bool threeBytes = unit >= 0x800 && (unit < 0xD800 || unit > 0xDFFF);
    length += threeBytes ? 1 : 0.5;
  }
  return static_cast<long>(std::ceil(length));
}

// The three lengths differ for the same text: "车A" is 4 here, 3 in getTextLength and 2 in
// textLength. isValidateUserName sets its limits by this one.
std::size_t KZCore::charLengthOfText(const std::string& text) { return text.size(); }

std::size_t KZCore::getTextLength(const std::string& text) {
  return core_helpers::nonZeroUtf16Bytes(text);
}

// ---------------------------------------------------------------- Dictionaries, HTML and JSON

base::Json KZCore::upperCaseKeyDictionary(const base::Json& dictionary) {
  return withKeys(dictionary, [](int c) { return std::toupper(c); });
}

base::Json KZCore::lowerCaseKeyDictionary(const base::Json& dictionary) {
  return withKeys(dictionary, [](int c) { return std::tolower(c); });
}

std::string KZCore::trimHTMLtags(const std::optional<std::string>& text) {
  if (!text || text->empty()) return {};
  std::string result = *text;
  // The scanner reads the original text while removals go to `result`, so its locations stay valid
  // as the copy gets shorter.
  base::Scanner scanner(*text);
  while (!scanner.isAtEnd()) {
    scanner.scanUpTo("<");
    std::size_t open = scanner.scanLocation();
    scanner.scanUpTo(">");
    std::size_t close = scanner.scanLocation();
    // A "<" without a later ">" is text, and so is the rest.
    if (scanner.isAtEnd()) break;
    // Scanner locations count UTF-16 units, not bytes, hence the UTF-16 substring. The range stops
    // before the ">", which is put back when the tag is built.
    std::string candidate = base::utf16Substring(*text, {open, close - open});
    // Of several "<" before one ">", the tag starts at the last.
    auto start = candidate.rfind('<');
    if (start == std::string::npos) continue;
    // In "1 < 2 <b>" the candidate is "< 2 <b", and only "<b>" is taken as the tag.
    std::string tag = candidate.substr(start) + ">";
    // Removes every copy of this tag at once, in either case; when the scanner reaches a later
    // copy there is nothing left to remove.
    result = base::replaceAll(result, tag, "", base::CaseSensitivity::insensitive);
  }
  // The entities vanish without a replacement, so "a&nbsp;b" becomes "ab". Others, such as
  // "&amp;", stay in the text.
  for (std::string_view entity : {"&nbsp;", "&gt;"}) {
    result = base::replaceAll(result, entity, "", base::CaseSensitivity::insensitive);
  }
  return result;
}

std::optional<base::Json> KZCore::jsonObjectFromData(
    std::optional<std::span<const std::uint8_t>> data) {
  if (!data) return std::nullopt;
  return base::parseJson(*data);
}

std::optional<base::Json> KZCore::dictionaryFromJsonData(
    std::optional<std::span<const std::uint8_t>> data) {
  return ofKind(jsonObjectFromData(data), &base::Json::is_object);
}

std::optional<base::Json> KZCore::arrayFromJsonData(
    std::optional<std::span<const std::uint8_t>> data) {
  return ofKind(jsonObjectFromData(data), &base::Json::is_array);
}

std::optional<base::Json> KZCore::jsonObjectFromJsonString(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  return base::parseJson(*text);
}

std::optional<base::Json> KZCore::dictionaryFromJsonString(const std::optional<std::string>& text) {
  return ofKind(jsonObjectFromJsonString(text), &base::Json::is_object);
}

std::optional<base::Json> KZCore::arrayFromJsonString(const std::optional<std::string>& text) {
  return ofKind(jsonObjectFromJsonString(text), &base::Json::is_array);
}

std::optional<std::string> KZCore::jsonStringFromObject(const base::Json& object) {
  if (!object.is_structured()) return std::nullopt;
  return dataToJsonString(object);
}

std::optional<std::string> KZCore::dataToJsonString(const base::Json& object) {
  // Tested before dumping, so a single NaN deep inside gives none for the whole object, not
  // partial text.
  if (!isWritableJson(object)) return std::nullopt;
  return base::dumpJson(object, base::JsonStyle::Pretty);
}

// ---------------------------------------------------------------- Validators

bool KZCore::isPureInt(const std::optional<std::string>& text) {
  if (!text) return false;
  base::Scanner scanner(*text);
  // The scan alone would accept "12a" by reading 12 and stopping; the end check refuses it. Empty
  // text fails at the scan.
  return scanner.scanInt() && scanner.isAtEnd();
}

bool KZCore::isPureFloat(const std::optional<std::string>& text) {
  if (!text) return false;
  base::Scanner scanner(*text);
  return scanner.scanDouble() && scanner.isAtEnd();
}

bool KZCore::isValidateNumbers(const std::optional<std::string>& text) {
  return matches(text, "^[0-9]+$");
}

bool KZCore::isValidateMobile(const std::optional<std::string>& text) {
  return matches(text, R"(^((13[0-9])|(15[0-9])|(18[0-9])|(17[0-9]))\d{8}$)");
}

bool KZCore::isValidateIDCardNumber(const std::optional<std::string>& text) {
  // One digit, then 13 or 16 more, then a digit or X: 15 or 18 characters in all. Only the shape
  // is tested, not the birth date or the check digit.
  return matches(text, R"(^[1-9](\d{16}|\d{13})[0-9xX]$)");
}

bool KZCore::isValidateCarPlateNumber(const std::optional<std::string>& text) {
  // Exactly seven characters, the last of which may again be an ideograph; an eight-character
  // plate does not match.
  return matches(text, "^[一-龥]{1}[a-zA-Z]{1}[a-zA-Z0-9]{4}[a-zA-Z0-9一-龥]$");
}

bool KZCore::isValidateVinCode(const std::optional<std::string>& text) {
  // Lower-case letters fail, so typed input has to be upper-cased beforehand.
  return matches(text, "^[A-Z0-9]{17}$");
}

bool KZCore::isValidateContractCode(const std::optional<std::string>& text) {
  // The shortest form accepted looks like "P2P-ESC-123456"; up to 42 digits may follow the second
  // hyphen.
  return matches(text, "^P2P[-]{1}ESC[-]{1}[0-9]{6,42}$");
}

bool KZCore::isValidateAmount(const std::optional<std::string>& text) {
  // Two decimals are required: "5.00" passes, "5" and "5.5" do not. The largest amount is
  // 999999.99.
  return matches(text, "^[0-9]{1,6}[.]{1}[0-9]{2}$");
}

bool KZCore::isValidateName(const std::optional<std::string>& text) {
  // Spaces, digits and the dot used inside some names are refused.
  return matches(text, "^[a-zA-Z一-龥]{2,50}$");
}

bool KZCore::isValidateMileage(const std::optional<std::string>& text) {
  // Same form as an amount, but with at most two digits before the point, so 99.99 is the highest.
  return matches(text, "^[0-9]{1,2}[.]{1}[0-9]{2}$");
}

bool KZCore::isValidateUserName(const std::optional<std::string>& text) {
  if (!text) return false;
  std::size_t bytes = charLengthOfText(*text);
  // The limits are in bytes, and an ideograph takes three: one alone (3) is too short, two to six
  // (6 to 18) fit, seven (21) are too long.
  return bytes >= 4 && bytes <= 20 && matches(text, "[a-zA-Z0-9_一-龥]+$");
}

bool KZCore::isValidateUserNameAndLength(const std::optional<std::string>& text) {
  // Counts characters, not bytes, so 16 ideographs pass here although their 48 bytes fail
  // isValidateUserName.
  return matches(text, "[a-zA-Z0-9_一-龥]{3,16}$");
}

// ---------------------------------------------------------------- View effects

void KZCore::shakeAnimationForView(ui::View& view) {
  // The swing is worked out from the current position: at x = 100 it runs between 110 and 90. The
  // layer's own position is never set, so the view rests where it was once the animation ends.
  const ui::Point position = view.layer()->position();
  auto shake = ui::BasicAnimation::create("position");
  shake->setFromValue(ui::Point{position.x + 10, position.y});
  shake->setToValue(ui::Point{position.x - 10, position.y});
  shake->setTimingFunction(ui::TimingFunction::EaseInEaseOut);
  shake->setDuration(0.08);
  // Each repeat goes there and back, 0.16 s, so the three take about half a second.
  shake->setAutoreverses(true);
  shake->setRepeatCount(3);
  view.layer()->addAnimation(shake, "");
}

void KZCore::addCornerRadiusToView(ui::View& view, double radius) {
  view.layer()->setCornerRadius(radius);
  // Clips the content and sublayers to the rounded corners; without it they could still show
  // square ones.
  view.layer()->setMasksToBounds(true);
}

void KZCore::addBorderToView(ui::View& view, const ui::Color& color, double width) {
  view.layer()->setBorderColor(color);
  view.layer()->setBorderWidth(width);
  view.layer()->setMasksToBounds(true);
}

std::shared_ptr<ui::VisualEffectView> KZCore::blurViewWithStyle(int style) {
  // The view starts with an empty frame, so the caller has to size it before it can be seen.
  return blurViewWithStyle(style, {});
}

std::shared_ptr<ui::VisualEffectView> KZCore::blurViewWithStyle(int /*style*/,
                                                                const ui::Rect& frame) {
  auto blur = ui::VisualEffectView::create(ui::BlurEffectStyle::Light, frame);
  blur->setAlpha(1);
  return blur;
}

void KZCore::addShadowToView(ui::View& view, const ui::Rect& bounds, const ui::Color& color,
                             const ui::Size& offset, double opacity) {
  // A layer's shadow falls outside its bounds, and masksToBounds, which addCornerRadiusToView and
  // addBorderToView switch on, clips it away. Put the shadow on a separate view when combining
  // them.
  view.layer()->setShadowColor(color);
  view.layer()->setShadowOffset(offset);
  view.layer()->setShadowOpacity(opacity);
  // The shadow follows this fixed rectangle, not the view's later size, so call again with new
  // bounds after a resize.
  view.layer()->setShadowPath(ui::BezierPath::rect(bounds));
}
