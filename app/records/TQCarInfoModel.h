#pragma once
// A car of the market lists: one listing as the market search answers it, shown by the list cells
// and handed to the detail, purchase-list, share and leads screens. Also made from a purchase-list
// entry, a favourite kept on the server and a car of the dealer's own stock, so that those show in
// the same cells, and empty with single fields set (the car id alone opens its detail).
//
// Numbers stay as the JSON reader gave them; price and mileage are texts of two decimals once read
// from a list, but whoever fills them by name may put a number there. Archives keep every field
// but imageLargeURLs and hasDeposit, which only a stock car fills.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/model.h"

struct TQFavoritesModel;
struct TQFavoritesCloudModel;
struct TQCarInfoEditModel;

struct TQCarInfoModel : base::Model {
  QV_MODEL(TQCarInfoModel, base::Model)
  QV_FIELD(base::Json, carid);
  QV_FIELD(std::optional<std::string>, carname);
  QV_FIELD(std::optional<std::string>, SeriesName);
  QV_FIELD(std::optional<std::string>, SpecName);
  QV_FIELD(base::Json, cid);
  QV_FIELD(std::optional<std::string>, cname);
  QV_FIELD(base::Json, pid);
  QV_FIELD(std::optional<std::string>, pname);
  QV_FIELD(base::Json, specid);
  QV_FIELD(std::optional<std::string>, pdate);  // the server's short display text
  QV_FIELD(std::optional<std::string>, publishdate);
  QV_FIELD(base::Json, price);  // 10,000 yuan
  QV_FIELD(std::optional<std::string>, image);
  QV_FIELD(std::optional<std::string>, imageLargeURLs, .archived = false);  // joined with ","
  QV_FIELD(std::optional<std::string>, registrationdate);                   // the year
  QV_FIELD(base::Json, mileage);                                            // 10,000 km
  QV_FIELD(base::Json, sourceid);  // 1 a private seller, else a dealer
  QV_FIELD(base::Json, isnewcar);
  QV_FIELD(base::Json, invoice);    // extended warranty as purchase list and stock car carry it
  QV_FIELD(base::Json, extrepair);  // extended warranty as the search answers it
  QV_FIELD(base::Json, haswarranty);
  QV_FIELD(base::Json, haswarrantydate);
  QV_FIELD(base::Json, creditid);    // above 0: certified
  QV_FIELD(base::Json, state);       // 1 on sale, 2 sold, 3 in review, 4 rejected, 5 expired
  QV_FIELD(base::Json, dealertype);  // 5: sold
  QV_FIELD(base::Json, goodcarofpic);
  QV_FIELD(base::Json, isoutsite);
  QV_FIELD(base::Json, isNew, .json = "isnew");
  QV_FIELD(base::Json, hasDeposit, .archived = false);
  QV_FIELD(base::Json, sharetimes);
  QV_FIELD(base::Json, fromtype);  // 50 the quality-car programme, 55 certified by the site
  QV_FIELD(base::Json, bailmoney);
  QV_FIELD(std::optional<std::string>, saledealerprice);
  QV_FIELD(std::optional<std::string>, Environmental);
  QV_FIELD(base::Json, countrytype);
  QV_FIELD(base::Json, isbailcar);  // above 0: deposit guarantee
  QV_FIELD(base::Json, Seriesid);
  QV_FIELD(base::Json, Brandid);
  QV_FIELD(std::optional<std::string>, BrandName);
  QV_FIELD(base::Json, offerid);
  QV_FIELD(std::optional<std::string>, tips);

  // One car of the search answer's list; every field empty for anything but a dictionary.
  static std::shared_ptr<TQCarInfoModel> initWithJson(const base::Json& json);
  // The cars of an answer's list, in order; an element that is no dictionary makes no car.
  static std::vector<std::shared_ptr<TQCarInfoModel>> itemsWithList(const base::Json& list);
  static std::shared_ptr<TQCarInfoModel> initWithFavoriteModel(const TQFavoritesModel& favorite);
  static std::shared_ptr<TQCarInfoModel> initWithFavoriteCloudModel(
      const TQFavoritesCloudModel& favorite);
  static std::shared_ptr<TQCarInfoModel> initWithCarInfoEditModelModel(
      const TQCarInfoEditModel& car);

  // The fields that have a value, under their names, without imageLargeURLs, state, hasDeposit
  // and sharetimes.
  base::Json dictionaryRepresentation() const;
  // One "name : value" line per archived field.
  std::string description() const;
};
