/*
 * Holds the shared parts behind the helper classes: tap filtering, identifier caching, date
 * formatting, plain-colour images and field observation. Most functions work only on what they are
 * given. Field observation also keeps a list of registrations per sandbox, because a record
 * removes an observer by token while callers name only the record and the observer.
 */
#include "app/core/util/CoreHelpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "app/core/util/KZAppUDID.h"
#include "app/core/util/KeyValueObserver.h"
#include "platform/base/clock.h"
#include "platform/base/model.h"
#include "platform/base/text.h"
#include "platform/device/services.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"

namespace core_helpers {

bool TapDebounce::accept(double interval) {
  double now = base::now();
  // With an interval of 0.3, taps at 10.0, 10.2 and 10.4 are counted, ignored and counted: the
  // third is measured from 10.0, not from the ignored tap.
  if (std::fabs(now - lastAcceptedTap_) < interval) return false;
  lastAcceptedTap_ = now;
  return true;
}

std::string DeviceIdentifierCache::identifier() {
  if (cached_.empty()) cached_ = KZAppUDID::udid();
  return cached_;
}

std::size_t nonZeroUtf16Bytes(std::string_view text) {
  std::size_t count = 0;
  for (char16_t unit : base::toUtf16(text)) {
    // The two halves of each unit are tested separately: "A" (U+0041) adds 1, "中" (U+4E2D) adds 2,
    // and U+4E00 adds only 1 because its low byte is zero.
    count += (unit & 0xff) != 0;
    count += (unit >> 8) != 0;
  }
  return count;
}

bool isAdvertisingTrackingEnabled() {
  return device::Services::profile().advertisingTrackingEnabled;
}

std::string advertisingIdentifier() {
  std::string identifier = device::Services::profile().advertisingIdentifier;
  std::transform(identifier.begin(), identifier.end(), identifier.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return identifier;
}

std::string formattedString(base::DateFormatter& formatter, base::Date date,
                            const std::optional<base::TimeZone>& zone, const std::string& format) {
  if (zone) formatter.setTimeZone(*zone);
  formatter.setDateFormat(format);
  return formatter.stringFromDate(date);
}

std::optional<base::Date> parseWithNewFormatter(const std::string& format,
                                                const std::string& text) {
  return base::DateFormatter(format).dateFromString(text);
}

std::shared_ptr<ui::Image> imageWithColor(const ui::Color& color, const ui::Size& size) {
  if (size.width <= 0 || size.height <= 0) return nullptr;
  ui::GraphicsContext context(size, false, 1);
  context.setFillColor(color);
  context.fillRect({{0, 0}, size});
  return context.takeImage();
}

namespace {

// One registration of an observer for one field of one record, as the record's token.
struct Registration {
  // Weak, so that the list does not keep a record alive. The observer's plain pointer below serves
  // only for comparison and is never followed.
  std::weak_ptr<base::Model> model;
  const KeyValueObserver* observer;
  std::string key;
  int token;
};

std::vector<Registration>& registrations() {
  static PerSandbox<std::vector<Registration>> all;
  return all.get();
}

}  // namespace

void setFieldObservation(const std::shared_ptr<base::Model>& model, bool open,
                         const std::shared_ptr<KeyValueObserver>& observer) {
  if (!model || !observer) return;
  auto& all = registrations();
  // Entries of records that are gone are dropped on each call, which keeps the list from growing
  // with every record ever observed.
  std::erase_if(all, [](const Registration& r) { return r.model.expired(); });
  // The callback holds the observer weakly: the record does not prolong its life, and a write
  // after it is gone does nothing.
  std::weak_ptr<KeyValueObserver> weakObserver = observer;
  for (const std::string& key : model->ownFieldNames()) {
    if (open) {
      int token = model->addObserver(
          key, [weakObserver](base::Model& object, const base::Model::Change& change) {
            if (auto target = weakObserver.lock()) {
              target->observeValueForKeyPath(change.key, object, change.oldValue, change.newValue);
            }
          });
      all.push_back({model, observer.get(), key, token});
      continue;
    }
    // Like the phone's removal: the latest registration of this observer for the key goes.
    auto latest = std::find_if(all.rbegin(), all.rend(), [&](const Registration& r) {
      return r.model.lock() == model && r.observer == observer.get() && r.key == key;
    });
    if (latest == all.rend()) continue;
    model->removeObserver(latest->token);
    // A reverse iterator's base() lies one element further on, so the iterator is advanced first
    // to make erase hit the entry just found.
    all.erase(std::next(latest).base());
  }
}

}  // namespace core_helpers
