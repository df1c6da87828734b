// The answer envelope of every request, and its result mapped into records as the request path
// does (objects, and arrays of objects, with the lenient conversions), as market cars and as an
// activity answer.

#include "app/core/network/TQResponseModel.h"
#include "app/records/TQActivityModel.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/value.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

template <class Record>
void mapInto(const base::Json& result) {
  auto map = [](const base::Json& object) {
    if (!object.is_object()) return;
    Record record;
    record.mapJson(object);
    (void)record.dictionary();
  };
  if (result.is_array()) {
    for (const auto& element : result) map(element);
  } else {
    map(result);
  }
}

}  // namespace

QV_FUZZ_TARGET(response_envelope) {
  auto json = base::parseJson(input);
  TQResponseModel envelope = TQResponseModel::initWithAnswer(json ? *json : base::absent());
  (void)envelope.dictionary();
  mapInto<TQCarDetailInfoModel>(envelope.result);
  mapInto<TQFilterItemModel>(envelope.result);
  // The market list's page and its activity banner read their own parts of a result.
  for (const auto& car : TQCarInfoModel::itemsWithList(base::member(envelope.result, "carlist")))
    (void)car->dictionaryRepresentation();
  (void)TQActivityModel::initWithJson(envelope.result)->dictionary();
}
