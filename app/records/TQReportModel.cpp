/*
 * Fills a tip-off from a JSON dictionary and prints it as labelled lines.
 */
#include "app/records/TQReportModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(TQReportModel)

std::shared_ptr<TQReportModel> TQReportModel::initWithJson(const base::Json& json) {
  auto report = std::make_shared<TQReportModel>();
  // Anything but an object skips the mapping, so callers get an empty record, not a null pointer.
  if (json.is_object()) report->mapJson(json);
  return report;
}

std::string TQReportModel::description() const {
  // Each pair is the printed label, then the property name.
  return records::describeLabelledFields(
      *this, {{"carid : ", "carId"},
              {"brandid : ", "brandId"},
              {"seriesid : ", "seriesId"},
              {"mobile : ", "mobile"},
              {"uname : ", "userName"},
              {"type : ", "type"},
              {"specId : ", "specId"},
              {"context : ", "context"}});
}
