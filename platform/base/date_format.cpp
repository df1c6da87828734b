/*
 * Formats and parses dates through an ICU formatter that is built only when first needed. The
 * setters change the stored pattern, locale or zone and drop the built engine; engine() makes a
 * new one from whatever is stored at the next format or parse. Styles are turned into an ordinary
 * pattern at once, so both ways of choosing a format meet in format_. The one-off helpers run the
 * same path with a formatter of their own.
 */
#include "platform/base/date_format.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "platform/base/icu_text.h"
#include "platform/base/locale.h"

namespace base {
namespace {

// `none` leaves the switch for kNone, which makes ICU omit that half: a date style alone yields a
// pattern without a time.
icu::DateFormat::EStyle icuStyle(DateStyle style) {
  switch (style) {
    case DateStyle::shortStyle:
      return icu::DateFormat::kShort;
    case DateStyle::mediumStyle:
      return icu::DateFormat::kMedium;
    case DateStyle::longStyle:
      return icu::DateFormat::kLong;
    case DateStyle::fullStyle:
      return icu::DateFormat::kFull;
    case DateStyle::none:
      break;
  }
  return icu::DateFormat::kNone;
}

}  // namespace

struct DateFormatter::Engine {
  // Null when ICU refused the pattern (an unterminated quote, say): nothing formats or parses.
  std::unique_ptr<icu::SimpleDateFormat> format;
};

DateFormatter::DateFormatter() : locale_(currentLocale()), zone_(TimeZone::system()) {}

DateFormatter::DateFormatter(std::string format) : DateFormatter() { format_ = std::move(format); }

// The engine is not copied; the copy builds its own on first use.
DateFormatter::DateFormatter(const DateFormatter& other)
    : format_(other.format_),
      locale_(other.locale_),
      zone_(other.zone_),
      dateStyle_(other.dateStyle_),
      timeStyle_(other.timeStyle_),
      styled_(other.styled_) {}

DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
  if (this != &other) {
    format_ = other.format_;
    locale_ = other.locale_;
    zone_ = other.zone_;
    dateStyle_ = other.dateStyle_;
    timeStyle_ = other.timeStyle_;
    styled_ = other.styled_;
    engine_.reset();
  }
  return *this;
}

DateFormatter::~DateFormatter() = default;

// dateStyle_ and timeStyle_ keep their values, so a later setTimeStyle brings back the earlier
// date style along with it.
void DateFormatter::setDateFormat(std::string format) {
  format_ = std::move(format);
  styled_ = false;
  engine_.reset();
}

void DateFormatter::setDateStyle(DateStyle style) {
  dateStyle_ = style;
  applyStyles();
}

void DateFormatter::setTimeStyle(DateStyle style) {
  timeStyle_ = style;
  applyStyles();
}

void DateFormatter::setLocale(std::string identifier) {
  locale_ = std::move(identifier);
  // A style's pattern belongs to the locale; a pattern set by hand does not.
  if (styled_) {
    applyStyles();
  } else {
    engine_.reset();
  }
}

void DateFormatter::setTimeZone(TimeZone zone) {
  zone_ = std::move(zone);
  engine_.reset();
}

void DateFormatter::applyStyles() {
  styled_ = true;
  engine_.reset();
  // Cleared first, so the pattern is empty when both styles are none or when ICU gives no
  // formatter whose pattern can be read.
  format_.clear();
  if (dateStyle_ == DateStyle::none && timeStyle_ == DateStyle::none) return;
  std::unique_ptr<icu::DateFormat> styled(icu::DateFormat::createDateTimeInstance(
      icuStyle(dateStyle_), icuStyle(timeStyle_), icu::Locale(locale_.c_str())));
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get())) {
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    format_ = utf8Of(pattern);
  }
}

const DateFormatter::Engine& DateFormatter::engine() const {
  if (engine_) return *engine_;
  // Stored before the pattern is tried, so a refused pattern leaves an engine without a format and
  // is not tried again until a setter resets it.
  engine_ = std::make_unique<Engine>();
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(unicodeOf(format_),
                                                        icu::Locale(locale_.c_str()), status);
  if (U_FAILURE(status)) return *engine_;
  // The formatter takes ownership of the zone. The zone and the strictness set next live in its
  // calendar, which dateFromString clones.
  format->adoptTimeZone(icu::TimeZone::createTimeZone(unicodeOf(zone_.name())));
  format->setLenient(false);
  engine_->format = std::move(format);
  return *engine_;
}

std::string DateFormatter::stringFromDate(Date date) const {
  const Engine& current = engine();
  if (!current.format) return {};
  icu::UnicodeString text;
  current.format->format(date.secondsSince1970 * 1000.0, text);
  return utf8Of(text);
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const {
  const Engine& current = engine();
  if (!current.format || text.empty()) return std::nullopt;
  // Parsing works on a clone, so the fields of one text do not linger in the formatter's calendar,
  // and the clone keeps its zone and strictness.
  std::unique_ptr<icu::Calendar> calendar(current.format->getCalendar()->clone());
  calendar->clear();
  // Sets the defaults that parsed fields overwrite: "08:30" read with "HH:mm" becomes 1 January
  // 2000, 08:30.
  calendar->set(2000, UCAL_JANUARY, 1, 0, 0, 0);
  icu::UnicodeString input = unicodeOf(text);
  icu::ParsePosition position(0);
  current.format->parse(input, *calendar, position);
  // ICU is content to stop early, so the end is checked too: "2024-01-05x" with "yyyy-MM-dd" stops
  // at 10 of 11 and is refused. Both counts are in UTF-16 units, not bytes of `text`.
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // The strict calendar checks its fields when it computes the time, so a day such as 30 February
  // can pass the text checks above and still fail here.
  UDate parsed = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return Date{parsed / 1000.0};
}

std::string formatDate(Date date, std::string_view format, std::optional<TimeZone> zone) {
  DateFormatter formatter{std::string(format)};
  if (zone) formatter.setTimeZone(std::move(*zone));
  return formatter.stringFromDate(date);
}

std::optional<Date> parseDate(std::string_view text, std::string_view format,
                              std::optional<TimeZone> zone) {
  DateFormatter formatter{std::string(format)};
  if (zone) formatter.setTimeZone(std::move(*zone));
  return formatter.dateFromString(text);
}

// The result is dropped; the fixed text matches its pattern, so the call goes through the whole
// parse.
void prepareDateParsing() { parseDate("2000-01-01 00:00:00", "yyyy-MM-dd HH:mm:ss"); }

}  // namespace base
