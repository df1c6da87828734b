#pragma once
// What the twin helper classes OMG and KZCore have in common below their state: each keeps its own
// tap time, formatter and identifier cache, but they are made of these same parts.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/date_format.h"
#include "platform/base/sandbox.h"
#include "platform/base/time_zone.h"
#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace base {
class Model;
}
namespace ui {
class Image;
}

class KeyValueObserver;

namespace core_helpers {

// Process-wide state that starts afresh when another sandbox is opened: another sandbox is
// another device (and every test opens its own).
template <class T>
class PerSandbox {
 public:
  T& get() {
    std::lock_guard lock(mutex_);
    if (generation_ != base::Sandbox::generation()) {
      value_ = T{};
      generation_ = base::Sandbox::generation();
    }
    return value_;
  }

 private:
  std::mutex mutex_;  // guards only the (re)creation; the state itself is the main thread's
  T value_{};
  unsigned generation_ = 0;
};

// Guard against double taps: a tap counts when at least `interval` seconds lie between it and the
// last tap that counted, either way on the clock (a clock set back by more than the interval
// counts again).
class TapDebounce {
 public:
  static constexpr double kDefaultInterval = 0.3;
  // True when the tap counts; only a counted tap moves the stamp.
  bool accept(double interval);

 private:
  double lastAcceptedTap_ = 0;
};

// The device identifier (KZAppUDID) kept once it is known; asked again while the source has none.
class DeviceIdentifierCache {
 public:
  std::string identifier();

 private:
  std::string cached_;
};

// The state each twin keeps for itself, one instance per twin and sandbox.
struct TwinState {
  DeviceIdentifierCache identifier;
  TapDebounce debounce;
  base::DateFormatter formatter;
};

// The non-zero bytes of the text's UTF-16 form: 1 for a Latin letter, 2 for a CJK ideograph.
std::size_t nonZeroUtf16Bytes(std::string_view text);

// The advertising identifier as an upper-case UUID, and whether tracking is allowed.
bool isAdvertisingTrackingEnabled();
std::string advertisingIdentifier();

// `date` written by a shared formatter: the zone is set only when given (otherwise the formatter
// keeps its last one), the format always.
std::string formattedString(base::DateFormatter& formatter, base::Date date,
                            const std::optional<base::TimeZone>& zone, const std::string& format);

// A new formatter in the device's zone and locale with `format`.
std::optional<base::Date> parseWithNewFormatter(const std::string& format, const std::string& text);

// A non-opaque image of `size` points at scale 1 filled with `color`; null for an empty size.
std::shared_ptr<ui::Image> imageWithColor(const ui::Color& color, const ui::Size& size);

// Registers (`open`) or removes `observer` for each field the model's own class declares; the
// observer hears the old and the new value of every observed write.
void setFieldObservation(const std::shared_ptr<base::Model>& model, bool open,
                         const std::shared_ptr<KeyValueObserver>& observer);

}  // namespace core_helpers
