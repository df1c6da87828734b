/*
 * Describes a price answer as text by listing its two prices and picture address.
 */
#include "app/publishing/TQEvaluationPriceModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(TQEvaluationPriceModel)

std::string TQEvaluationPriceModel::description() const {
  return records::describeFields(*this, {"newcarprice", "referenceprice", "url"});
}
