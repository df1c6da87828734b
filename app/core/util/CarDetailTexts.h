#pragma once
// Reads the car-detail answer into TQCarDetailInfoModel with its display texts, which need the
// shipped value lists (levels, colours, uses) and the region database that records cannot reach.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"

struct TQCarDetailInfoModel;
struct TQCarInfoEditModel;

struct CarDetailTexts {
  // The model of an answer's "result". Anything but a dictionary gives only the empty display
  // texts, no values and no seller records. Null values count as absent. Main thread only.
  static std::shared_ptr<TQCarDetailInfoModel> initWithJson(const base::Json& result);
  // The model an answer shaped from one of the dealer's own cars would give; a car not yet
  // published (negative id) reads as car 0.
  static std::shared_ptr<TQCarDetailInfoModel> initWithCarInfoEditModel(
      const TQCarInfoEditModel& car);

  // "%.2f" of a number or of a text that is wholly a number; none for anything else.
  static std::optional<std::string> twoDecimals(const base::Json& value);
};
