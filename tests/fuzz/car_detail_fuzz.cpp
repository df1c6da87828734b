// A car-detail answer's result through the detail model as the detail screen uses it: the reader
// with its display texts, the archive it is kept in, the dump and the short JSON text. What the
// screen relies on must hold for any answer: the archive reads back equal, and the text is JSON.

#include "app/core/util/CarDetailTexts.h"
#include "app/core/util/ConfigValues.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

void withShippedLists() {
  static const bool filled = [] {
    ConfigValues::slots().filterValues = [] { return ConfigValues::shippedFilterValues(); };
    return true;
  }();
  (void)filled;
}

}  // namespace

QV_FUZZ_TARGET(car_detail) {
  withShippedLists();
  auto json = base::parseJson(input);
  auto detail = CarDetailTexts::initWithJson(json ? *json : base::absent());
  (void)detail->description();
  qvfuzz::require(base::parseJson(detail->jsonString()).has_value());
  auto decoded = base::unarchive<std::shared_ptr<TQCarDetailInfoModel>>(base::archivedData(detail));
  qvfuzz::require(decoded && *decoded && (*decoded)->isEqualToModel(*detail));
}
