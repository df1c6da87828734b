/*
 * Sends the shop's requests for recommended businesses and for adding or editing a salesperson.
 * Adding reads a typed SalesPersonModel field by field, while editing passes on whatever entries
 * the caller supplies; both finish with the same fixed title.
 */
#include "app/core/api/ShopEndpoints.h"

#include "app/core/session/TQAreaModel.h"
#include "app/records/SalesPersonModel.h"

namespace api {
namespace {

constexpr Endpoint kRecommendedBusinesses{kPublicSite, "/phone/v34",
                                          "/dealer/recommendmerchant.ashx", 0};
constexpr Endpoint kAddSalesPerson{kApi, "/wdx/v1", "/dealerseller/selleradd.ashx", 5};
constexpr Endpoint kEditSalesPerson{kApi, "/wdx/v1", "/dealerseller/sellermod.ashx", 5};
constexpr int kSalesPersonTitle = 1;

}  // namespace

void getRecommendedBusinesses(APIHelper& helper, const std::shared_ptr<TQAreaModel>& area) {
  base::Json params = base::Json::object();
  // Without an area the request still goes out, just with no place. The city is not dropped for
  // province-level provinces here, unlike in the market calls.
  if (area) {
    put(params, "pid", parameter(area->pid));
    put(params, "cid", parameter(area->cid));
  }
  kRecommendedBusinesses.send(helper, params);
}

void addSalesPerson(APIHelper& helper, const SalesPersonModel& salesPerson) {
  base::Json params = base::Json::object();
  put(params, "saleslinktime", salesPerson.saleslinktime);
  put(params, "salesid", salesPerson.salesid);
  // Fields written with putNonEmpty are omitted when empty, so an unfilled text does not reach the
  // server as an empty value.
  putNonEmpty(params, "salesname", salesPerson.salesname);
  putNonEmpty(params, "salesphone", salesPerson.salesphone);
  putNonEmpty(params, "salesqq", salesPerson.salesqq);
  put(params, "salestype", salesPerson.salestype);
  putNonEmpty(params, "salesimgurl", salesPerson.salesimgurl);
  putNonEmpty(params, "salesdescription", salesPerson.salesdescription);
  putNonEmpty(params, "txtsaleslinktime", salesPerson.txtsaleslinktime);
  putNonEmpty(params, "txtsalesdescription", salesPerson.txtsalesdescription);
  putNonEmpty(params, "txtsalesname", salesPerson.txtsalesname);
  putNonEmpty(params, "txtsalesphone", salesPerson.txtsalesphone);
  putNonEmpty(params, "txtsalesqq", salesPerson.txtsalesqq);
  putNonEmpty(params, "txtsalestype", salesPerson.txtsalestype);
  putNonEmpty(params, "txtsalesimgurl", salesPerson.txtsalesimgurl);
  params["title"] = kSalesPersonTitle;
  kAddSalesPerson.send(helper, params);
}

void editSalesPerson(APIHelper& helper, const base::Json& entries) {
  base::Json params = base::Json::object();
  copyEntries(params, entries);
  // Set after the copy so that a "title" among the caller's entries cannot replace the fixed one.
  params["title"] = kSalesPersonTitle;
  kEditSalesPerson.send(helper, params);
}

}  // namespace api
