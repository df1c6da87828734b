#pragma once
// Small helpers that nearly every screen calls, as class operations: the application-wide guard
// against double taps, the device and advertising identifiers, dates, validators, the titles of
// the market filter bar, permission checks and dialling. The shared library's KZCore offers many
// of the same operations with state of its own; the two are kept apart on purpose.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/date_format.h"
#include "platform/base/time_zone.h"
#include "platform/base/value_types.h"
#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace base {
class Model;
}
namespace ui {
class Image;
}
class KeyValueObserver;

class OMG {
 public:
  static constexpr const char* kClassName = "OMG";

  // --- Identifiers ---
  // The device identifier (KZAppUDID), read once and then served from this class's cache.
  static std::string halvid();
  static bool isIDFAEnabled();
  // The advertising identifier, an upper-case UUID.
  static std::string getIDFA();

  // --- Tap debounce: one stamp for the whole application ---
  // isValidClick(0.3).
  static bool isValidClick();
  // True when at least `interval` seconds passed since the last accepted tap (either way on the
  // clock); only an accepted tap moves the stamp.
  static bool isValidClick(double interval);

  // --- Dates and numbers ---
  // Read with a new formatter in `format` (device zone and locale); none when it does not parse.
  static std::optional<base::Date> dateFromStringWithFormat(const std::string& format,
                                                            const std::string& text);
  // Written by a new formatter in the device's zone; none for no date.
  static std::optional<std::string> stringFromDateWithFormat(const std::string& format,
                                                             std::optional<base::Date> date);
  // The shared formatter: every user sets the format (and zone) it needs first.
  static base::DateFormatter& defaultDateFormatter();
  // Now as "yyyy-MM-dd HH:mm:ss" by the shared formatter (the format stays set).
  static std::string getCurrentDate();
  // `date` by the shared formatter; the zone is set only when given, the format always.
  static std::string FormattedStringOfNSDate(base::Date date,
                                             const std::optional<base::TimeZone>& zone,
                                             const std::string& format);
  // FormattedStringOfNSDate with "yyyy年MM月dd日".
  static std::string YMDStringOfNSDate(base::Date date, const std::optional<base::TimeZone>& zone);
  // "HH:mm" within the hour, "昨天HH:mm" up to 47 hours, the weekday and time 3 to 6 days away,
  // "yyyy/MM/dd" otherwise; the future counts as the past at the same distance.
  static std::string intervalSinceNow(base::Date date);
  // The number in the plain style: rounded to a whole number (halves to even), no grouping.
  static std::string stringWithNumber(double number);
  static double degreesToRadians(double degrees);
  static double radiansToDegrees(double radians);

  // --- Validators: the whole text must match ---
  static bool isValidateNumbers(const std::optional<std::string>& text);
  // 11 digits beginning with 1.
  static bool isValidateMobile(const std::optional<std::string>& text);
  // 4 to 20 letters, digits, underscores or CJK ideographs.
  static bool isValidateUserName(const std::optional<std::string>& text);

  // --- Titles of the market filter bar ---
  // Types -1 (area) to 5 (mileage); the empty text for any other.
  static std::string getFilterTitle(long type);
  static std::string getTopFilterTitle(long type);
  // The type whose title the text contains, trying 0, -1, 1 … 5; the largest long when none.
  static long getFilterType(const std::string& text);

  // --- Permissions ---
  // Location services on and the application's permission not denied.
  static bool isOPenLocationService();
  // Photo library and camera permission neither restricted nor denied (undetermined counts).
  static bool canAccessPH();
  static bool canAccessVideo();

  // --- Drawing and observation ---
  // A non-opaque image of `size` points at scale 1 filled with `color`.
  static std::shared_ptr<ui::Image> imageWithColor(const ui::Color& color, const ui::Size& size);
  // Registers (`isOpen`) or removes `observer` for every field the model's own class declares.
  static void setKVOWithModel(const std::shared_ptr<base::Model>& model, bool isOpen,
                              const std::shared_ptr<KeyValueObserver>& observer);

  // --- Dialling ---
  // The place of a call that is a lead contact: it goes to the statistics, not into the event.
  static constexpr const char* kLeadContactFrom = "c_app_qvn_cluecontact";
  // Asks "是否拨打电话" first and dials on "确定". True when the question was shown; false, with
  // a toast, on a device that cannot call, and silently for an empty number.
  static bool callPhone(const std::optional<std::string>& number,
                        const std::optional<std::string>& from,
                        const std::optional<std::string>& type);
  // The number as a tel: address: digits and the dial characters "+", "*", "#" as they are, every
  // other byte escaped, so no number can add a path, query or parameter to the address.
  static std::string telAddress(const std::string& number);
  // Dials at once; true when the dial was started, false as for callPhone.
  static bool callPhoneImmediatelyWithNum(const std::optional<std::string>& number,
                                          const std::optional<std::string>& from,
                                          const std::optional<std::string>& type);
};
