#pragma once
// The dealer's favourites as kept on the listing platform's servers: one car, and one page of
// them. Values stay as the server gave them; texts are optional. Nothing of the application's
// own purchase list (TQFavoritesModel) is kept here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/model.h"

struct TQFavoritesCloudModel : base::Model {
  QV_MODEL(TQFavoritesCloudModel, base::Model)
  QV_FIELD(base::Json, state);
  QV_FIELD(std::optional<std::string>, publishdate);
  QV_FIELD(base::Json, carid);
  QV_FIELD(std::optional<std::string>, mileage);  // 10,000 km
  QV_FIELD(base::Json, levelid);
  QV_FIELD(base::Json, isnewcar);
  QV_FIELD(std::optional<std::string>, registrationdate);
  QV_FIELD(std::optional<std::string>, price);  // 10,000 yuan
  QV_FIELD(std::optional<std::string>, image);
  QV_FIELD(base::Json, extendedrepair);
  QV_FIELD(std::optional<std::string>, carname);
  QV_FIELD(base::Json, sourceid);
  QV_FIELD(base::Json, specid);
  QV_FIELD(std::optional<std::string>, pdate);

  // A record without values for anything but a dictionary.
  static std::shared_ptr<TQFavoritesCloudModel> initWithJson(const base::Json& json);
  // "key : value" a line, every field in its order.
  std::string description() const;
};

// One element of a page's car list: a car read from a dictionary, or whatever else the answer
// held in its place, kept as it came.
struct TQFavoritesCloudListElement {
  std::shared_ptr<TQFavoritesCloudModel> car;
  base::Json other;
};

template <>
struct base::FieldCodec<TQFavoritesCloudListElement> {
  using Car = base::FieldCodec<std::shared_ptr<TQFavoritesCloudModel>>;
  using Other = base::FieldCodec<base::Json>;
  static bool fromJson(TQFavoritesCloudListElement& element, const base::Json& value) {
    if (value.is_object()) return Car::fromJson(element.car, value);
    element.other = value;
    return true;
  }
  static base::Json toJson(const TQFavoritesCloudListElement& element) {
    return element.car ? Car::toJson(element.car) : element.other;
  }
  static void encode(base::archive::Writer& writer, const TQFavoritesCloudListElement& element) {
    if (element.car) return Car::encode(writer, element.car);
    Other::encode(writer, element.other);
  }
  static bool decode(base::archive::Node node, TQFavoritesCloudListElement& element) {
    if (!node.isNull() && Car::decode(node, element.car)) return true;
    return Other::decode(node, element.other);
  }
  static bool equal(const TQFavoritesCloudListElement& a, const TQFavoritesCloudListElement& b) {
    return Car::equal(a.car, b.car) && Other::equal(a.other, b.other);
  }
  static void copy(TQFavoritesCloudListElement& to, const TQFavoritesCloudListElement& from) {
    Car::copy(to.car, from.car);
    Other::copy(to.other, from.other);
  }
};

struct TQFavoritesCloudListModel : base::Model {
  QV_MODEL(TQFavoritesCloudListModel, base::Model)
  // Absent until read from a page; a page without one reads as an empty list.
  QV_FIELD(std::optional<std::vector<TQFavoritesCloudListElement>>, carlist);
  QV_FIELD(base::Json, pagecount);
  QV_FIELD(base::Json, rowcount);
  QV_FIELD(base::Json, pageindex);
  QV_FIELD(base::Json, pagesize);

  // Every field empty for anything but a dictionary.
  static std::shared_ptr<TQFavoritesCloudListModel> initWithJson(const base::Json& json);
  std::string description() const;
};
