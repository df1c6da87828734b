/*
 * Reads server favourites, one car or a page of them, from JSON; input that is no object gives an
 * empty model, not a null pointer.
 */
#include "app/records/TQFavoritesCloudModel.h"

#include "app/records/RecordDescription.h"

QV_DEFINE_MODEL(TQFavoritesCloudModel)
QV_DEFINE_MODEL(TQFavoritesCloudListModel)

std::shared_ptr<TQFavoritesCloudModel> TQFavoritesCloudModel::initWithJson(const base::Json& json) {
  auto car = std::make_shared<TQFavoritesCloudModel>();
  if (json.is_object()) car->mapJson(json);
  return car;
}

std::string TQFavoritesCloudModel::description() const {
  return records::describeArchivedFields(*this);
}

std::shared_ptr<TQFavoritesCloudListModel> TQFavoritesCloudListModel::initWithJson(
    const base::Json& json) {
  auto page = std::make_shared<TQFavoritesCloudListModel>();
  if (!json.is_object()) return page;
  page->mapJson(json);
  // Gives a page read from an object a list even when mapping set none; the early return above
  // skips this.
  if (!page->carlist) page->carlist.emplace();
  return page;
}

std::string TQFavoritesCloudListModel::description() const {
  return records::describeArchivedFields(*this);
}
