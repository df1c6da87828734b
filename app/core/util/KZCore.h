#pragma once
// The shared in-house library's utility class: image scaling and colour images, dates, JSON
// reading and writing, field validators, view effects, text measuring, the device model name and
// a few device-level switches. Several operations share name and behaviour with OMG's, but KZCore
// keeps its own tap stamp, identifier cache and formatter. Class operations only; main thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/date_format.h"
#include "platform/base/json_fwd.h"
#include "platform/base/time_zone.h"
#include "platform/base/value_types.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"

namespace base {
class Model;
}
namespace ui {
class AttributedString;
class Image;
class View;
class VisualEffectView;
}  // namespace ui
class KeyValueObserver;

class KZCore {
 public:
  // User-defaults key of the device registration's outcome ("YES" or "NO").
  static constexpr const char* kRegistSucceedKey = "succeed";

  // --- As OMG's, with KZCore's own state ---
  static std::string halvid();
  static bool isIDFAEnabled();
  static std::string getIDFA();
  static bool isValidClick();
  static bool isValidClick(double interval);
  static double degreesToRadians(double degrees);
  static double radiansToDegrees(double radians);
  static std::shared_ptr<ui::Image> imageWithColor(const ui::Color& color, const ui::Size& size);
  static std::optional<base::Date> dateFromStringWithFormat(const std::string& format,
                                                            const std::string& text);
  // Unlike OMG's: the empty text, not none, for no date.
  static std::string stringFromDateWithFormat(const std::string& format,
                                              std::optional<base::Date> date);
  static base::DateFormatter& defaultDateFormatter();
  static std::string FormattedStringOfNSDate(base::Date date,
                                             const std::optional<base::TimeZone>& zone,
                                             const std::string& format);
  static std::string YMDStringOfNSDate(base::Date date, const std::optional<base::TimeZone>& zone);
  static void setKVOWithModel(const std::shared_ptr<base::Model>& model, bool isOpen,
                              const std::shared_ptr<KeyValueObserver>& observer);

  // --- Images ---
  // The image itself when no edge is above the target's (the long edges, or with the flag the
  // short ones); else a copy of finalSizeByImageSize's size at scale 1.
  static std::shared_ptr<ui::Image> scaleImage(const std::shared_ptr<ui::Image>& image,
                                               const ui::Size& size, bool isBaseOnShortEdge);
  // The size that brings the image's long edge (or with the flag its short edge) down to the
  // target's, the aspect kept; unchanged when it is not above it, or when a side is zero.
  static ui::Size finalSizeByImageSize(const ui::Size& imageSize, const ui::Size& targetSize,
                                       bool isBaseOnShortEdge);
  // An image of exactly `size` at scale 1 with the whole image fitted and centred, margins
  // transparent; small images are enlarged.
  static std::shared_ptr<ui::Image> scaleImage(const std::shared_ptr<ui::Image>& image,
                                               const ui::Size& size);
  // The image of Base64 text; characters outside the alphabet are skipped. Null when nothing
  // decodes to an image.
  static std::shared_ptr<ui::Image> decodeBase64ImageFromCode(const std::string& code);
  // A 4 × 4 colour image with caps of 2 on every edge, tiled.
  static std::shared_ptr<ui::Image> resizableImageWithColor(const ui::Color& color);
  static std::shared_ptr<ui::Image> resizableImageWithColor(const ui::Color& color,
                                                            const ui::Size& initialSize,
                                                            const ui::EdgeInsets& resizeEdge);

  // --- Dates (the shared formatter) ---
  // The text read in `format`; none when it does not parse. Formatting the date again gives the
  // same text back.
  static std::optional<base::Date> dateFromString(const std::string& text,
                                                  const std::string& format);
  // With `changeLocale` the date is moved forward by the local zone's offset from GMT: the
  // wall-clock reading taken as if it were GMT.
  static std::optional<base::Date> dateFromString(const std::string& text,
                                                  const std::string& format, bool changeLocale);
  // In the formatter's zone as last set; none for no date.
  static std::optional<std::string> stringFromDate(std::optional<base::Date> date,
                                                   const std::string& format);
  // The text read in `ymdFormat` and written in `ymFormat`; none when it does not parse.
  static std::optional<std::string> yearMonthStringFromDate(const std::string& text,
                                                            const std::string& ymdFormat,
                                                            const std::string& ymFormat);
  static double timestampFromNSDate(base::Date date);
  // The next due date of a periodic check (tag 1: every two years for six years, then yearly;
  // tags 2 and 3: yearly) for a car first due in `year`-`month`: "yyyy" for tag 2, "yyyy-M" for
  // 1 and 3; none for a future year-month or another tag.
  static std::optional<std::string> dateCheckForTag(long tag, long year, long month);
  // Rows of a year (and month) picker and the rows of the selected text.
  struct DateSource {
    std::vector<std::vector<std::string>> columns;
    long row0 = 0;
    std::optional<long> row1;  // only with the month column
  };
  // A negative offset: one column "已过期" and the next two years; otherwise 20 years from the
  // current year plus the offset downwards, and the months "1" to "12".
  static DateSource buildDateSource(long yearOffset, const std::optional<std::string>& selected);

  // --- View effects ---
  // Shakes the view sideways by 10 points three times.
  static void shakeAnimationForView(ui::View& view);
  static void addCornerRadiusToView(ui::View& view, double radius);
  static void addBorderToView(ui::View& view, const ui::Color& color, double width);
  static void addShadowToView(ui::View& view, const ui::Rect& bounds, const ui::Color& color,
                              const ui::Size& offset, double opacity);
  // A light blur view with the frame; whatever style is asked for, the blur is the light one.
  static std::shared_ptr<ui::VisualEffectView> blurViewWithStyle(int style);
  static std::shared_ptr<ui::VisualEffectView> blurViewWithStyle(int style, const ui::Rect& frame);

  // --- Text measuring ---
  // The bounding size within `size`, wrapped, each dimension rounded up.
  static ui::Size sizeOfString(const std::string& text, const ui::Size& size,
                               const std::optional<ui::Font>& font);
  static ui::Size sizeOfAttributedString(const ui::AttributedString& text, const ui::Size& size);
  // A display length: a character of three UTF-8 bytes counts 1, every other UTF-16 unit ½,
  // rounded up.
  static long textLength(const std::string& text);
  // UTF-8 bytes.
  static std::size_t charLengthOfText(const std::string& text);
  // The non-zero bytes of the UTF-16 form: a Latin letter 1, a CJK ideograph 2.
  static std::size_t getTextLength(const std::string& text);

  // --- Dictionaries, HTML and JSON ---
  // A new dictionary with the same values under upper-cased (lower-cased) keys.
  static base::Json upperCaseKeyDictionary(const base::Json& dictionary);
  static base::Json lowerCaseKeyDictionary(const base::Json& dictionary);
  // The text without HTML tags, "&nbsp;" and "&gt;"; the empty text for none.
  static std::string trimHTMLtags(const std::optional<std::string>& text);
  // JSON read from bytes (a bare number or text too); none on error and for no data.
  static std::optional<base::Json> jsonObjectFromData(
      std::optional<std::span<const std::uint8_t>> data);
  static std::optional<base::Json> dictionaryFromJsonData(
      std::optional<std::span<const std::uint8_t>> data);
  static std::optional<base::Json> arrayFromJsonData(
      std::optional<std::span<const std::uint8_t>> data);
  static std::optional<base::Json> jsonObjectFromJsonString(const std::optional<std::string>& text);
  static std::optional<base::Json> dictionaryFromJsonString(const std::optional<std::string>& text);
  static std::optional<base::Json> arrayFromJsonString(const std::optional<std::string>& text);
  // Pretty-printed JSON of a dictionary or an array; none for anything JSON cannot hold.
  static std::optional<std::string> jsonStringFromObject(const base::Json& object);
  // Pretty-printed JSON of any value JSON can hold (a bare text or number too); none otherwise.
  static std::optional<std::string> dataToJsonString(const base::Json& object);

  // --- Validators: the whole text must match ---
  static bool isPureInt(const std::optional<std::string>& text);
  static bool isPureFloat(const std::optional<std::string>& text);
  static bool isValidateNumbers(const std::optional<std::string>& text);
  // 11 digits beginning with 13, 15, 17 or 18.
  static bool isValidateMobile(const std::optional<std::string>& text);
  static bool isValidateIDCardNumber(const std::optional<std::string>& text);
  static bool isValidateCarPlateNumber(const std::optional<std::string>& text);
  static bool isValidateVinCode(const std::optional<std::string>& text);
  static bool isValidateContractCode(const std::optional<std::string>& text);
  static bool isValidateAmount(const std::optional<std::string>& text);
  static bool isValidateName(const std::optional<std::string>& text);
  static bool isValidateMileage(const std::optional<std::string>& text);
  // 4 to 20 UTF-8 bytes of letters, digits, underscores or CJK ideographs.
  static bool isValidateUserName(const std::optional<std::string>& text);
  static bool isValidateUserNameAndLength(const std::optional<std::string>& text);

  // --- Device and process ---
  // False only when location services are on and the application's permission is denied.
  static bool isOPenLocationService();
  static void setRegistSucceed();
  static void setRegistFailure();
  static std::optional<std::string> getRegistDevice();
  // A system alert titled `title` ("测试提示框" without one) with the cancel button "取消".
  static void showTestAlert(const std::optional<std::string>& title);
  // The text through the GB 2312 encoding and back; none when it has a character GB 2312 lacks.
  static std::optional<std::string> gb2312StringFromString(const std::string& text);
  // Sends all later standard-error output of the process to "<now>.log" in Documents.
  static void redirectNSLogToDocumentFolder();
  // The model name of the device's machine identifier ("iPhone 4", "Simulator"); the identifier
  // itself when the table lacks it.
  static std::string deviceString();
};
