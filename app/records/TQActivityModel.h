#pragma once
// The activity answer of the market list's banner zone: a list of activities for the user's area,
// of which the list shows the first.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/AdlistItemModel.h"
#include "platform/base/model.h"

// One element of the activity list: an activity where the answer held a dictionary, any other
// value kept as it came. Readers take `item` and pass over the rest.
struct TQActivityElement {
  std::shared_ptr<AdlistItemModel> item;
  base::Json other;  // when there is no item
};

namespace base {
template <>
struct FieldCodec<TQActivityElement> {
  static bool fromJson(TQActivityElement& element, const Json& value);
  static Json toJson(const TQActivityElement& element);
  static void encode(archive::Writer& writer, const TQActivityElement& element);
  static bool decode(archive::Node node, TQActivityElement& element);
  static bool equal(const TQActivityElement& a, const TQActivityElement& b);
  static void copy(TQActivityElement& to, const TQActivityElement& from);
};
}  // namespace base

struct TQActivityModel : base::Model {
  QV_MODEL(TQActivityModel, base::Model)
  QV_FIELD(std::optional<std::string>, activityvss);
  QV_FIELD(std::vector<TQActivityElement>, adlist);

  // From the answer's result; both fields empty for anything but a dictionary.
  static std::shared_ptr<TQActivityModel> initWithJson(const base::Json& json);
  std::string description() const;
};
