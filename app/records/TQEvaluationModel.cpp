/*
 * Tells whether a valuation form is still blank and lists its fields for logs.
 */
#include "app/records/TQEvaluationModel.h"

#include "app/records/RecordDescription.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(TQEvaluationModel)

namespace {

bool isZeroOrAbsent(const base::Json& value) {
  return base::isAbsentOrNull(value) || base::doubleValue(value) == 0;
}

}  // namespace

// Zero counts as not given. A place needs both ids, so `pid` 5 with `cid` 0 and nothing else still
// returns true.
bool TQEvaluationModel::isNull() const {
  return isZeroOrAbsent(specid) && isZeroOrAbsent(mileage) &&
         (isZeroOrAbsent(pid) || isZeroOrAbsent(cid)) && firstregtime.value_or("").empty();
}

std::string TQEvaluationModel::description() const {
  return records::describeFields(
      *this, {"pid", "cid", "mileage", "firstregtime", "specid", "seriesid", "pidText", "cidText",
              "mileageText", "brandText", "seriesidText", "specidText", "firstregtimeText"});
}
