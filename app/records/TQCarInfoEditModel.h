#pragma once
// The sale-car model: one car of the dealer's stock, a car being entered, or a draft kept on the
// device. A car never published carries a negative `carid` (minus the seconds since 1970 at its
// creation, fraction kept), by which drafts are told apart.
//
// Numbers stay as the server or a form gave them (base::Json: number or numeric text, null for
// absent); texts are optional, since an absent text and an empty one differ to the forms. Every
// shown value has a display twin (`bookprice` and `bookpriceText`), filled by the core's
// CarInfoEditTexts::setTextValue from the value lists and the region database.
//
// The fields are declared in the order of the keyed archive, which drafts stored by earlier
// versions were written in: the first 81 fields are its keys, "configs" follows them, and the last
// three never travel in an archive. Renamed keys: "selldealerprice" and "isselldealer" in archives
// (and in the JSON text), "saledealerprice", "issaledealer", "validdate" and "salesperson" in the
// server's JSON.

#include <memory>
#include <optional>
#include <string>

#include "app/records/SalesPersonModel.h"
#include "platform/base/model.h"

// A display twin: filled by setTextValue, never copied.
#define QV_CAR_TEXT(name) QV_FIELD(std::optional<std::string>, name, .copied = false)

struct TQCarInfoEditModel : base::Model {
  QV_MODEL(TQCarInfoEditModel, base::Model)
  // "10" while the car is being recommended locally, "0" when not.
  QV_FIELD(std::optional<std::string>, isrecommend);
  QV_FIELD(std::optional<std::string>, vincode);
  QV_FIELD(base::Json, purposeid);  // 1-based position in the use list "CarPurposes"
  QV_FIELD(std::optional<std::string>, seriesname);
  QV_FIELD(base::Json, brandid);
  QV_FIELD(std::optional<std::string>, productname);
  // Dates written year "-" month ("2015-06").
  QV_FIELD(std::optional<std::string>, verifytime);
  QV_FIELD(std::optional<std::string>, veticaltaxtime);  // a year, or "已过期"
  QV_FIELD(std::optional<std::string>, usercomment);
  QV_FIELD(std::optional<std::string>, errortext);
  QV_FIELD(base::Json, drivemileage);  // in 10,000 km
  QV_FIELD(base::Json, views);
  QV_FIELD(base::Json, bookprice);  // in 10,000 yuan
  QV_FIELD(base::Json, pifaprice, .json = "saledealerprice", .archive = "selldealerprice");
  QV_FIELD(base::Json, seriesid);
  QV_FIELD(std::optional<std::string>, insurancedate);
  // Photo addresses joined by ","; an entry not beginning with "http" is not uploaded yet.
  QV_FIELD(std::optional<std::string>, imgurls);
  QV_FIELD(base::Json, state);
  QV_FIELD(base::Json, provinceid);
  QV_FIELD(base::Json, cityid);
  QV_FIELD(base::Json, colorid);  // its text form is the key in the colour table "CarColorsEx"
  QV_FIELD(base::Json, productid);
  QV_FIELD(std::optional<std::string>, firstregtime);
  QV_FIELD(std::optional<std::string>, thumbimgurls);
  QV_FIELD(base::Json, carid);
  QV_FIELD(std::optional<std::string>, carname);
  QV_FIELD(std::optional<std::string>, brandname);
  QV_FIELD(std::optional<std::string>, displacement);  // litres as text; "0" for none
  QV_FIELD(std::optional<std::string>, gearbox);
  QV_FIELD(base::Json, isincludetransferfee);
  QV_FIELD(base::Json, isfixprice);
  QV_FIELD(base::Json, isSellDealer, .json = "issaledealer", .archive = "isselldealer");
  // Papers: 1 present, 2 being reissued, 3 lost.
  QV_FIELD(base::Json, drivingpermit);
  QV_FIELD(base::Json, registration);
  QV_FIELD(base::Json, invoice);
  QV_FIELD(base::Json, isnewcar);
  QV_FIELD(base::Json, extendedrepair);
  QV_FIELD(base::Json, qualityassdate);  // months
  QV_FIELD(base::Json, qualityassmile);  // in 10,000 km
  QV_FIELD(std::optional<std::string>, dctionimg);
  QV_FIELD(std::optional<std::string>, dctionthumbimg);
  // Always present on a model made by create() or initWithJson(); one read from an archive has
  // what the archive held. Readers take a missing one as empty.
  QV_FIELD(std::shared_ptr<SalesPersonModel>, salesPerson, .json = "salesperson");
  QV_FIELD(base::Json, certificatetype);  // 10 while an inspection report is attached
  QV_FIELD(base::Json, isTextReport);
  QV_FIELD(base::Json, isExtendedrepair);
  QV_FIELD(std::optional<std::string>, driverlicenseimage);

  QV_CAR_TEXT(purposeidText);
  QV_CAR_TEXT(seriesnameText);
  QV_CAR_TEXT(productnameText);
  QV_CAR_TEXT(verifytimeText);
  QV_CAR_TEXT(veticaltaxtimeText);
  QV_CAR_TEXT(usercommentText);
  QV_CAR_TEXT(errortextText);
  QV_CAR_TEXT(drivemileageText);
  QV_CAR_TEXT(viewsText);
  QV_CAR_TEXT(bookpriceText);
  QV_CAR_TEXT(insurancedateText);
  QV_CAR_TEXT(imgurlsText);
  QV_CAR_TEXT(provinceidText);
  QV_CAR_TEXT(cityidText);
  QV_CAR_TEXT(coloridText);
  QV_CAR_TEXT(firstregtimeText);
  QV_CAR_TEXT(thumbimgurlsText);
  QV_CAR_TEXT(carnameText);
  QV_CAR_TEXT(brandnameText);
  QV_CAR_TEXT(displacementText);
  QV_CAR_TEXT(gearboxText);
  QV_CAR_TEXT(isincludetransferfeeText);
  QV_CAR_TEXT(drivingpermitText);
  QV_CAR_TEXT(registrationText);
  QV_CAR_TEXT(invoiceText);

  QV_FIELD(base::Json, isbailcar);
  QV_FIELD(base::Json, sharetimes);
  QV_FIELD(base::Json, levelid);
  QV_FIELD(base::Json, bailmoney);
  QV_FIELD(base::Json, carsourceid);
  QV_FIELD(base::Json, fromtype);
  // Written "yyyy-MM-dd HH:mm:ss": the car stays on sale up to then. A value, not a twin.
  QV_FIELD(std::optional<std::string>, validdateText, .json = "validdate");
  QV_FIELD(base::Json, haswarranty);
  QV_FIELD(base::Json, creditid);
  QV_FIELD(base::Json, transfercount);

  // Ids of the configuration options joined by ","; after the 81 keys, so older readers skip it.
  QV_FIELD(std::optional<std::string>, configs);
  // Local photo file names of a car entered through the web publishing path. Archived, after the
  // configuration, so that a stored draft keeps its photos; an older archive has none.
  QV_FIELD(std::optional<std::string>, localImgurls);
  // Model year, the first four characters of the chosen model version's year text.
  QV_FIELD(base::Json, carYear, .archived = false);
  // The web publishing form's fields of this car: dictionaries with "key" and "value".
  QV_FIELD(base::Json, extension, .archived = false);

  // A new, empty, unpublished car: `carid` minus the clock's seconds since 1970, fraction kept, so
  // two cars made in one second still differ; an empty salesperson; nothing else.
  static std::shared_ptr<TQCarInfoEditModel> create();
  // One car of an own-car list answer, exactly as the JSON holds it (no id made up); not an
  // object gives a bare model without salesperson. Fills no display twin.
  static std::shared_ptr<TQCarInfoEditModel> initWithJson(const base::Json& car);
  // Every value field and the whole salesperson (an empty one when this car has none); the
  // display twins stay empty until setTextValue runs on the copy.
  std::shared_ptr<TQCarInfoEditModel> copyWithZone() const;

  // Compact UTF-8 JSON of the 43 values the server knows, "carid" 0 while unpublished and
  // "salesperson" always an object of at most four keys.
  std::string json() const;

  // `carname` if filled, else series and model version joined by a blank when both are filled.
  std::optional<std::string> getCarDisplayName() const;
  // True when every entry of `imgurls` begins with "http" (true without entries).
  bool isImagesUploadDone() const;
  // True while nothing has been entered (an empty text counts as entered, except the
  // salesperson's name and phone).
  bool isNull() const;
  // Equal in every compared value; the transfer count, configuration options, twins and a few
  // server-only values are not compared.
  bool isEqualModel(const TQCarInfoEditModel& other) const;
  // "label : value" lines for logs.
  std::string description() const;
};

#undef QV_CAR_TEXT
