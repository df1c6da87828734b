/*
 * Writes a loaded car detail out as text in two forms: a dump with labelled values, and a compact
 * JSON text naming the listing's owner and salesperson. The dump looks fields up by name in the
 * order of two lists and puts the two nested records between them, so a field in neither list does
 * not appear. Both forms only read the model.
 */
#include "app/records/TQCarDetailInfoModel.h"

#include <string_view>

#include "platform/base/value.h"

QV_DEFINE_MODEL(TQCarDetailInfoModel)

namespace {

// The dump's order; the nested records and the fields the answer never fills stand apart.
constexpr std::string_view kDumpedBefore[] = {
    "pdate", "publicdate", "price", "imgurls", "registrationdate", "carname", "drivemileage",
    "carid", "sourceid", "levelid", "views", "bookprice", "isincludetransferfee", "provinceid",
    "cityid", "purposeid", "colorid", "firstregtime", "verifytime", "insurancedate",
    "veticaltaxtime", "drivingpermit", "registration", "invoice", "usercomment", "configs",
    "gearbox", "displacement", "brandid", "seriesid", "productid", "thumbimgurls"};
// Each entry is both the lookup key and the printed label, so renaming a field means changing its
// entry, and with it the dump.
constexpr std::string_view kDumpedAfter[] = {
    "userid", "memberid", "dealername", "isnewcar", "extendedrepair", "certificatetype",
    "qualityassdate", "qualityassmile", "dctionimg", "dctionthumbimg", "haswarranty", "creditid",
    "hasDeposit", "bailmoney", "state", "carsourceid", "carsourcename", "carsourceurl", "selldate",
    "pdateText", "publicdateText", "priceText", "registrationdateText", "carnameText",
    "drivemileageText", "caridText", "sourceidText", "levelidText", "viewsText", "bookpriceText",
    "isincludetransferfeeText", "provinceidText", "cityidText", "purposeidText", "coloridText",
    "firstregtimeText", "verifytimeText", "insurancedateText", "veticaltaxtimeText",
    "drivingpermitText", "registrationText", "invoiceText", "usercommentText", "configsText",
    "gearboxText", "displacementText", "seriesidText", "productidText", "thumbimgurlsText"};

void appendDetailLine(std::string& text, std::string_view label, const std::string& value) {
  text.append(label).append(" : ").append(value).append("\n");
}

void appendField(std::string& text, const TQCarDetailInfoModel& model, std::string_view name) {
  // Two labels were always written with a wider gap; log readers match on them.
  const bool wide = name == "hasDeposit" || name == "bailmoney";
  // The lookup goes by field name: hasDeposit is asked for under that name although the answer
  // calls it "isbailcar".
  const base::Json value = model.valueForKey(name);
  // The extra space gives "hasDeposit  : 1", with two spaces before the colon where other lines
  // have one.
  appendDetailLine(text, wide ? std::string(name) + " " : std::string(name),
                   base::isAbsentOrNull(value) ? "(null)" : base::stringValue(value));
}

}  // namespace

std::string TQCarDetailInfoModel::description() const {
  std::string text;
  for (auto name : kDumpedBefore) appendField(text, *this, name);
  appendDetailLine(text, "salesPerson", salesPerson ? salesPerson->description() : "(null)");
  appendDetailLine(text, "dealer", dealer ? dealer->description() : "(null)");
  for (auto name : kDumpedAfter) appendField(text, *this, name);
  return text;
}

std::string TQCarDetailInfoModel::jsonString() const {
  base::Json object = base::Json::object();
  if (!base::isAbsentOrNull(userid)) object["userid"] = userid;
  base::Json seller = base::Json::object();
  if (salesPerson) {
    // salesid is JSON and needs the test for null. The name and the phone are optional texts, so
    // an empty one is still written.
    if (!base::isAbsentOrNull(salesPerson->salesid)) seller["salesid"] = salesPerson->salesid;
    if (salesPerson->salesname) seller["salesname"] = *salesPerson->salesname;
    if (salesPerson->salesphone) seller["salesphone"] = *salesPerson->salesphone;
  }
  // Stored outside the test above, so a car without a salesperson gives "salesperson":{}.
  object["salesperson"] = std::move(seller);
  return base::dumpJson(object);
}
