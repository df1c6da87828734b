/*
 * Registers the record and dumps its two price hints, the published price first.
 */
#include "app/records/TQReferencePriceModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(TQReferencePriceModel)

std::string TQReferencePriceModel::description() const {
  return records::describeFields(*this, {"referenceprice", "newcarprice"});
}
