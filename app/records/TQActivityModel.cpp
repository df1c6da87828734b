/*
 * Reads the activity answer into a list whose elements are either a parsed item or the raw JSON
 * value, and gives that element type the codec that the model's JSON, archive, comparison and copy
 * steps go through. One rule runs through the codec: an element with an item is written from the
 * item, any other from its raw value.
 */
#include "app/records/TQActivityModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(TQActivityModel)

namespace base {

using ItemCodec = FieldCodec<std::shared_ptr<AdlistItemModel>>;

bool FieldCodec<TQActivityElement>::fromJson(TQActivityElement& element, const Json& value) {
  if (isAbsent(value)) return false;
  if (value.is_object())
    element.item = AdlistItemModel::initWithJson(value);
  else
    element.other = value;
  return true;
}

Json FieldCodec<TQActivityElement>::toJson(const TQActivityElement& element) {
  return element.item ? element.item->dictionary() : element.other;
}

void FieldCodec<TQActivityElement>::encode(archive::Writer& writer,
                                           const TQActivityElement& element) {
  if (element.item)
    ItemCodec::encode(writer, element.item);
  else
    writer.writeJson(element.other);
}

bool FieldCodec<TQActivityElement>::decode(archive::Node node, TQActivityElement& element) {
  // The Record tag marks an archived item. Any other node goes back through JSON, and one that
  // yields no JSON fails the decode with `other` untouched.
  if (node.tag() == archive::Tag::Record) return ItemCodec::decode(node, element.item);
  auto value = node.toJson();
  if (!value) return false;
  element.other = std::move(*value);
  return true;
}

bool FieldCodec<TQActivityElement>::equal(const TQActivityElement& a, const TQActivityElement& b) {
  return ItemCodec::equal(a.item, b.item) && a.other == b.other;
}

void FieldCodec<TQActivityElement>::copy(TQActivityElement& to, const TQActivityElement& from) {
  ItemCodec::copy(to.item, from.item);
  to.other = from.other;
}

}  // namespace base

std::shared_ptr<TQActivityModel> TQActivityModel::initWithJson(const base::Json& json) {
  auto activity = std::make_shared<TQActivityModel>();
  if (json.is_object()) activity->mapJson(json);
  return activity;
}

std::string TQActivityModel::description() const {
  return records::describeFields(*this, {"activityvss", "adlist"});
}
