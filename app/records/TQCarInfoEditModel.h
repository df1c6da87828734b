#pragma once
// The sale-car model: one car of the dealer's stock, a car being entered, or a draft kept on the
// device. A car never published carries a negative `carid` (minus the seconds since 1970 at its
// creation, fraction kept), by which drafts are told apart.
//
// Numbers stay as the server or a form gave them (base::Json: number or numeric text, null for
// absent); texts are optional, since an absent text and an empty one differ to the forms.

#include <memory>
#include <optional>
#include <string>

#include "app/records/SalesPersonModel.h"
#include "platform/base/model.h"

struct TQCarInfoEditModel : base::Model {
  QV_MODEL(TQCarInfoEditModel, base::Model)
  QV_FIELD(base::Json, carid);
  QV_FIELD(base::Json, state);
  QV_FIELD(std::optional<std::string>, errortext);
  QV_FIELD(std::optional<std::string>, validdateText, .json = "validdate");
  QV_FIELD(std::optional<std::string>, isrecommend);
  QV_FIELD(base::Json, views);
  QV_FIELD(base::Json, sharetimes);
  QV_FIELD(base::Json, fromtype);
  QV_FIELD(base::Json, carsourceid);
  QV_FIELD(base::Json, creditid);
  QV_FIELD(base::Json, isbailcar);
  QV_FIELD(base::Json, bailmoney);
  QV_FIELD(base::Json, haswarranty);
  QV_FIELD(base::Json, isnewcar);
  QV_FIELD(base::Json, levelid);
  QV_FIELD(base::Json, brandid);
  QV_FIELD(std::optional<std::string>, brandname);
  QV_FIELD(base::Json, seriesid);
  QV_FIELD(std::optional<std::string>, seriesname);
  QV_FIELD(base::Json, productid);
  QV_FIELD(std::optional<std::string>, productname);
  QV_FIELD(base::Json, carYear);
  QV_FIELD(std::optional<std::string>, carname);
  QV_FIELD(std::optional<std::string>, displacement);
  QV_FIELD(std::optional<std::string>, gearbox);
  QV_FIELD(std::optional<std::string>, configs);
  QV_FIELD(std::optional<std::string>, vincode);
  QV_FIELD(std::optional<std::string>, firstregtime);
  QV_FIELD(std::optional<std::string>, verifytime);
  QV_FIELD(std::optional<std::string>, insurancedate);
  QV_FIELD(std::optional<std::string>, veticaltaxtime);
  QV_FIELD(base::Json, drivemileage);
  QV_FIELD(base::Json, transfercount);
  QV_FIELD(base::Json, purposeid);
  QV_FIELD(base::Json, colorid);
  QV_FIELD(base::Json, provinceid);
  QV_FIELD(base::Json, cityid);
  QV_FIELD(base::Json, drivingpermit);
  QV_FIELD(base::Json, registration);
  QV_FIELD(base::Json, invoice);
  QV_FIELD(std::optional<std::string>, driverlicenseimage);
  QV_FIELD(base::Json, bookprice);
  QV_FIELD(base::Json, pifaprice, .json = "saledealerprice", .archive = "selldealerprice");
  QV_FIELD(base::Json, isSellDealer, .json = "issaledealer", .archive = "isselldealer");
  QV_FIELD(base::Json, isincludetransferfee);
  QV_FIELD(base::Json, isfixprice);
  QV_FIELD(base::Json, isExtendedrepair);
  QV_FIELD(base::Json, extendedrepair);
  QV_FIELD(base::Json, qualityassdate);
  QV_FIELD(base::Json, qualityassmile);
  QV_FIELD(base::Json, isTextReport);
  QV_FIELD(base::Json, certificatetype);
  QV_FIELD(std::optional<std::string>, dctionimg);
  QV_FIELD(std::optional<std::string>, dctionthumbimg);
  QV_FIELD(std::optional<std::string>, imgurls);
  QV_FIELD(std::optional<std::string>, thumbimgurls);
  QV_FIELD(std::optional<std::string>, localImgurls);
  QV_FIELD(std::optional<std::string>, usercomment);
  QV_FIELD(std::shared_ptr<SalesPersonModel>, salesPerson, .json = "salesperson");
  // The web publishing form's fields of this car: dictionaries with "key" and "value".
  QV_FIELD(base::Json, extension);
};
