/*
 * Registers the price query record and gives its text form, six fields in a fixed order.
 */
#include "app/records/TQPriceModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(TQPriceModel)

std::string TQPriceModel::description() const {
  return records::describeFields(*this,
                                 {"specid", "mileage", "firstregtime", "pid", "cid", "price"});
}
