/*
 * Turns a server object into a record through the field mapping and lists its fields as text;
 * other input skips the mapping but still yields a record, not null.
 */
#include "app/records/AdlistItemModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(AdlistItemModel)

std::shared_ptr<AdlistItemModel> AdlistItemModel::initWithJson(const base::Json& json) {
  auto entry = std::make_shared<AdlistItemModel>();
  if (json.is_object()) entry->mapJson(json);
  return entry;
}

std::string AdlistItemModel::description() const {
  return records::describeFields(*this, {"title", "position", "url", "pid", "cid", "articletitle",
                                         "content", "shorturl", "icon"});
}
