/*
 * Expands QV_DEFINE_MODEL once for each of the six record types.
 */
#include "platform/base/tests/records_support.h"

namespace testrecords {

QV_DEFINE_MODEL(SalesPerson)
QV_DEFINE_MODEL(Car)
QV_DEFINE_MODEL(DealerCar)
QV_DEFINE_MODEL(DomainModel)
QV_DEFINE_MODEL(MirrorDomain)
QV_DEFINE_MODEL(SearchFilter)

}  // namespace testrecords
