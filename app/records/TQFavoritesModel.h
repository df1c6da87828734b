#pragma once
// One entry of the dealer's local purchase list: a row of the table Favorite of the database
// "Cache". Rows and archives use the column names as keys. Number fields hold a number when a
// screen set them or the listed column held one, and a text when the entry was mapped from a row
// of texts (or the column held a text); readers take their integer value, so both forms do.

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQFavoritesModel : base::Model {
  QV_MODEL(TQFavoritesModel, base::Model)
  QV_FIELD(std::optional<std::string>, hid, .json = "Hid", .archive = "Hid");
  QV_FIELD(std::optional<std::string>, quoteID, .json = "ID", .archive = "ID");
  QV_FIELD(std::optional<std::string>, name, .json = "Name", .archive = "Name");
  QV_FIELD(std::optional<std::string>, price, .json = "Price", .archive = "Price");
  QV_FIELD(std::optional<std::string>, image, .json = "Image", .archive = "Image");
  QV_FIELD(std::optional<std::string>, mileage, .json = "Mileage", .archive = "Mileage");
  QV_FIELD(std::optional<std::string>, registrationDate, .json = "RegistrationDate",
           .archive = "RegistrationDate");
  QV_FIELD(std::optional<std::string>, publishDate, .json = "PublishDate",
           .archive = "PublishDate");
  QV_FIELD(base::Json, isDealer, .json = "IsDealer", .archive = "IsDealer");
  QV_FIELD(base::Json, hasCard, .json = "HasCard", .archive = "HasCard");
  QV_FIELD(base::Json, seriesId, .json = "SeriesId", .archive = "SeriesId");
  QV_FIELD(base::Json, completeSale, .json = "CompleteSale", .archive = "CompleteSale");
  QV_FIELD(base::Json, levelId, .json = "LevelId", .archive = "LevelId");
  QV_FIELD(base::Json, isnewcar, .json = "IsNewCar", .archive = "IsNewCar");
  QV_FIELD(base::Json, invoice, .json = "Invoice", .archive = "Invoice");
  QV_FIELD(std::optional<std::string>, collectionDate, .json = "CollectionDate",
           .archive = "CollectionDate");
  QV_FIELD(std::optional<std::string>, tips, .json = "Tips", .archive = "Tips");
  QV_FIELD(std::optional<std::string>, collectionType, .json = "CollectionType",
           .archive = "CollectionType");
  QV_FIELD(std::optional<std::string>, seriesName, .json = "SeriesName", .archive = "SeriesName");
  QV_FIELD(std::optional<std::string>, userType, .json = "UserType", .archive = "UserType");
  QV_FIELD(std::optional<std::string>, userPhone, .json = "UserPhone", .archive = "UserPhone");
  QV_FIELD(std::optional<std::string>, userLocation, .json = "UserLocation",
           .archive = "UserLocation");
  QV_FIELD(base::Json, userid, .json = "Userid", .archive = "Userid");
  QV_FIELD(std::optional<std::string>, userName, .json = "UserName", .archive = "UserName");
  QV_FIELD(std::optional<std::string>, bookPrice, .json = "BookPrice", .archive = "BookPrice");

  // An entry from a table row (or a list answer) keyed by column names. The row's IsNewCar and
  // Invoice are not read: both come back as 0.
  static TQFavoritesModel initWithJson(const base::Json& row) {
    TQFavoritesModel entry;
    if (!row.is_object()) return entry;
    entry.mapJson(row);
    entry.isnewcar = 0;
    entry.invoice = 0;
    return entry;
  }
  // The debugging dump: the car's facts and the entry's state, a line each; the seller, the user
  // and the quote are left out.
  std::string description() const;
};
