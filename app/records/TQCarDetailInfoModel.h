#pragma once
// The detail of one market car as the car-detail answer gives it, with a display text for most
// values; the detail screen keeps the last one it loaded in the cache. Values stay as the answer
// gave them (numbers as base::Json); the display texts are made once when the answer is read
// (CarDetailTexts in core, which sees the value lists and the region database) and then travel
// with the model: an archive brings them back unchanged, never recomputed.

#include <memory>
#include <optional>
#include <string>

#include "app/records/DealerModel.h"
#include "app/records/SalesPersonModel.h"
#include "platform/base/model.h"

struct TQCarDetailInfoModel : base::Model {
  QV_MODEL(TQCarDetailInfoModel, base::Model)
  using Text = std::optional<std::string>;
  QV_FIELD(Text, pdate);
  QV_FIELD(Text, publicdate);  // "yyyy-MM-dd HH:mm:ss"
  QV_FIELD(Text, price);
  QV_FIELD(Text, imgurls);  // joined by ","
  QV_FIELD(Text, registrationdate);
  QV_FIELD(Text, carname);
  QV_FIELD(base::Json, drivemileage);  // 10,000 km
  QV_FIELD(base::Json, carid);
  QV_FIELD(base::Json, sourceid);  // 1: a private seller
  QV_FIELD(base::Json, levelid);
  QV_FIELD(base::Json, views);
  QV_FIELD(base::Json, bookprice);  // 10,000 yuan
  QV_FIELD(base::Json, isincludetransferfee);
  QV_FIELD(base::Json, provinceid);
  QV_FIELD(base::Json, cityid);
  QV_FIELD(base::Json, purposeid);
  QV_FIELD(base::Json, colorid);
  QV_FIELD(base::Json, brandid);
  QV_FIELD(base::Json, seriesid);
  QV_FIELD(base::Json, productid);
  QV_FIELD(Text, displacement);
  QV_FIELD(Text, gearbox);
  QV_FIELD(Text, firstregtime);
  QV_FIELD(Text, verifytime);
  QV_FIELD(Text, insurancedate);
  QV_FIELD(Text, veticaltaxtime);
  QV_FIELD(base::Json, drivingpermit);
  QV_FIELD(base::Json, registration);
  QV_FIELD(base::Json, invoice);
  QV_FIELD(Text, usercomment);
  QV_FIELD(Text, configs);
  QV_FIELD(Text, thumbimgurls);
  QV_FIELD(base::Json, userid);  // the listing owner
  QV_FIELD(base::Json, memberid);
  QV_FIELD(Text, dealername);
  QV_FIELD(base::Json, isnewcar);
  QV_FIELD(base::Json, extendedrepair);
  QV_FIELD(base::Json, certificatetype);
  QV_FIELD(base::Json, qualityassdate);
  QV_FIELD(base::Json, qualityassmile);
  QV_FIELD(base::Json, haswarranty);
  QV_FIELD(base::Json, creditid);
  QV_FIELD(Text, dctionimg);
  QV_FIELD(Text, dctionthumbimg);
  QV_FIELD(base::Json, hasDeposit, .json = "isbailcar", .archive = "isbailcar");
  QV_FIELD(base::Json, bailmoney);
  QV_FIELD(base::Json, state);
  QV_FIELD(base::Json, carsourceid);
  QV_FIELD(Text, carsourcename);
  QV_FIELD(Text, carsourceurl);
  QV_FIELD(Text, selldate);
  QV_FIELD(std::shared_ptr<SalesPersonModel>, salesPerson, .json = "salesperson");
  QV_FIELD(std::shared_ptr<DealerModel>, dealer);
  // Not in the answer: empty once read.
  QV_FIELD(Text, maintenance);
  QV_FIELD(Text, transfercount);
  QV_FIELD(Text, commercialinsurance);
  // Display texts. Absent (not empty) where a value could not be named: a date that does not
  // parse, a region without a row, no thumbnails.
  QV_FIELD(Text, pdateText);
  QV_FIELD(Text, publicdateText);
  QV_FIELD(Text, priceText);
  QV_FIELD(Text, registrationdateText);
  QV_FIELD(Text, carnameText);
  QV_FIELD(Text, drivemileageText);
  QV_FIELD(Text, caridText);
  QV_FIELD(Text, sourceidText);
  QV_FIELD(Text, levelidText);
  QV_FIELD(Text, viewsText);
  QV_FIELD(Text, bookpriceText);
  QV_FIELD(Text, isincludetransferfeeText);
  QV_FIELD(Text, provinceidText);
  QV_FIELD(Text, cityidText);
  QV_FIELD(Text, purposeidText);
  QV_FIELD(Text, coloridText);
  QV_FIELD(Text, seriesidText);
  QV_FIELD(Text, productidText);
  QV_FIELD(Text, displacementText);
  QV_FIELD(Text, gearboxText);
  QV_FIELD(Text, firstregtimeText);
  QV_FIELD(Text, verifytimeText);
  QV_FIELD(Text, insurancedateText);
  QV_FIELD(Text, veticaltaxtimeText);
  QV_FIELD(Text, drivingpermitText);
  QV_FIELD(Text, registrationText);
  QV_FIELD(Text, invoiceText);
  QV_FIELD(Text, usercommentText);
  QV_FIELD(Text, configsText);
  QV_FIELD(Text, thumbimgurlsText);

  // The debugging dump: "name : value" per line, texts and nested records in their own form.
  std::string description() const;
  // {"userid":…,"salesperson":{"salesid","salesname","salesphone"}}, compact, keys without a
  // value left out; the salesperson object is always there.
  std::string jsonString() const;
};
