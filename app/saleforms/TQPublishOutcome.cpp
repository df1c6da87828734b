/*
 * Handles what follows a sale-car upload: it judges the server's answer, maintains the cached
 * drafts, sends the statistics and chooses the next page. acceptedAnswer yields an envelope only
 * for an accepted upload and otherwise takes care of the message itself. The accounts found by
 * lookUpAccounts are meant for nextPage, which copes with a failed lookup because that arrives as
 * a null answer. The source of the located city is the one piece of state held here; drafts and
 * user come from their own stores.
 */
#include "app/saleforms/TQPublishOutcome.h"

#include <algorithm>
#include <cstdio>

#include "app/core/network/APIServers.h"
#include "app/core/network/KZHttpRequest.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/network/TQResponseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/OMG.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/SaleCarChecks.h"
#include "app/saleforms/SaleCarEditRows.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQView.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"

namespace publish_outcome {

namespace {

// Created on first use and empty until setLocatedCity fills it, which is why sendRefused tests it
// before calling it.
LocatedCity& locatedCity() {
  static LocatedCity city;
  return city;
}

// Compares the ids by numeric value, not by the form in which they are stored.
bool sameCar(const TQCarInfoEditModel& a, const TQCarInfoEditModel& b) {
  return base::doubleValue(a.carid) == base::doubleValue(b.carid);
}

bool isTrue(const base::Json& flag) { return !base::isAbsentOrNull(flag) && base::boolValue(flag); }

// The pattern must take exactly one double. Output beyond 63 bytes is cut off, since snprintf
// stays within the buffer and ends it with a zero.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// The bounds must stay in ascending order, as the first one above the price wins. A bound belongs
// to the next band: 4.99 gives "3-5", 5 gives "5-8" and 100 gives "100+". Prices below 1 also fall
// into "1-3".
std::string priceBand(double price) {
  static const std::pair<double, const char*> kBands[] = {
      {3, "1-3"},    {5, "3-5"},    {8, "5-8"},     {15, "8-15"},
      {30, "15-30"}, {50, "30-50"}, {100, "50-100"}};
  for (const auto& [below, band] : kBands) {
    if (price < below) return band;
  }
  return "100+";
}

std::size_t photoCount(const TQCarInfoEditModel& car) {
  return sale_edit_rows::components(car.imgurls.value_or(""), ',').size();
}

}  // namespace

// A new car reports failure through showFailed, an edit through showRefusal. The checks run from
// transport error to empty data to return code, so the envelope is parsed only when there is
// something to parse. On success the overlay is left untouched, and what happens to it is up to
// the caller.
std::optional<BaseModel> acceptedAnswer(const std::optional<base::Error>& error,
                                        const base::Bytes& data, bool newCar,
                                        const std::function<void(const std::string&)>& showFailed) {
  auto toast = AMToastView::toastView(true);
  if (error) {
    toast->hide();
    if (newCar) {
      showFailed(sale_car_check::kFailedMessage);
    } else if (!error->description.empty()) {
      // An edit that did not arrive says so rather than nothing.
      sale_car_check::showRefusal(error->description);
    }
    return std::nullopt;
  }
  if (data.empty()) {
    // An empty answer ends the wait too: the overlay would otherwise stay for good.
    toast->hide();
    newCar ? showFailed(sale_car_check::kFailedMessage)
           : sale_car_check::showRefusal(sale_car_check::kNoAnswerMessage);
    return std::nullopt;
  }
  BaseModel envelope = BaseModel::initWithData(data);
  if (envelope.returncode == 0) return envelope;
  const std::string message = envelope.message.value_or("");
  if (newCar) {
    // Only a refusal by the server is sent to the statistics; transport errors and empty answers
    // have returned before this point.
    sendRefused(message);
    showFailed(message);
    toast->hide();
  } else if (!message.empty()) {
    sale_car_check::showRefusal(message);
  } else {
    toast->hide();
  }
  return std::nullopt;
}

// Drops the first draft with the same car id, passing over null entries. Without a match the cache
// is not written at all. Removing the last draft stores no value instead of an empty list.
void removeDraft(const TQCarInfoEditModel& car) {
  auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  auto found = std::find_if(drafts.begin(), drafts.end(),
                            [&](const auto& draft) { return draft && sameCar(*draft, car); });
  if (found == drafts.end()) return;
  drafts.erase(found);
  TQCacheManager::setCurrentCarInfoEditDrafts(drafts.empty() ? std::nullopt
                                                             : std::optional(drafts));
}

// Puts the car at the front and drops its earlier draft, so saving twice does not add a second
// entry: keeping B in A, B, C gives B, A, C. The car must not be null, as it is dereferenced for
// the comparison.
void keepDraft(const std::shared_ptr<TQCarInfoEditModel>& car) {
  auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  auto found = std::find_if(drafts.begin(), drafts.end(),
                            [&](const auto& draft) { return draft && sameCar(*draft, *car); });
  if (found != drafts.end()) drafts.erase(found);
  drafts.insert(drafts.begin(), car);
  TQCacheManager::setCurrentCarInfoEditDrafts(drafts);
}

void setLocatedCity(LocatedCity city) { locatedCity() = std::move(city); }

void sendRefused(const std::string& message) {
  const auto user = UserInfoModel::loadModel();
  // The stored function is called at each refusal, so the city is the one known at that moment.
  const std::string city = locatedCity() ? locatedCity()().value_or("") : "";
  // Missing parts keep their dashes, so the positions hold: with no city and no user, the message
  // "x" at 14:05 gives "--x-14:05".
  const std::string code = city + "-" + (user ? user->username.value_or("") : "") + "-" + message +
                           "-" +
                           OMG::stringFromDateWithFormat("HH:mm", base::Date::now()).value_or("");
  AnalyticsStatistics::eventAttributes("addCarErr", base::Json{{"code", code}});
}

base::Json carAttributes(const TQCarInfoEditModel& car, const base::Json& carPurposes,
                         const base::Json& colourNames, const base::Json& savedColourId) {
  const double price = base::doubleValue(car.bookprice);
  // Splits the registration date so that "2015-06-01" sends "06"; a text without a dash is sent
  // whole.
  const auto date = sale_edit_rows::components(car.firstregtime.value_or(""), '-');
  base::Json attributes = {
      {"date", date.size() >= 2 ? date[1] : car.firstregtime.value_or("")},
      {"mile", format("%.2f", base::doubleValue(car.drivemileage))},
      {"price", priceBand(price)},
      {"fee", isTrue(car.isincludetransferfee) ? "含过户费" : "不含过户费"},
      {"vin", car.vincode && !car.vincode->empty() ? "已填写VIN码" : "未填写VIN码"},
  };
  // Purpose ids count from 1 and the list from 0, so in a list of 3 the id 3 reads entry 2. An id
  // below 1 leaves "use" out.
  const long long purpose = base::integerValue(car.purposeid);
  // A use beyond the list has no name to send.
  if (purpose >= 1 && carPurposes.is_array() && purpose <= (long long)carPurposes.size()) {
    attributes["use"] = base::stringValue(carPurposes[purpose - 1]);
  }
  // The car's own colour id only decides whether a colour is sent; the name is looked up under the
  // saved id, written as text. If there is no such name, "color" is left out.
  if (base::integerValue(car.colorid) >= 1) {
    const base::Json& name =
        base::member(colourNames, std::to_string(base::integerValue(savedColourId)));
    if (!base::isAbsentOrNull(name)) attributes["color"] = base::stringValue(name);
  }
  attributes["card"] =
      car.driverlicenseimage && !car.driverlicenseimage->empty() ? "上传行驶证" : "未上传行驶证";
  attributes["trade"] = isTrue(car.isSellDealer) ? "允许同行交易" : "不允许同行交易";
  // The gap between asking and wholesale price: 12.5 and 11.8 give "0.70万".
  attributes["lowprice"] = format("%0.2f万", price - base::doubleValue(car.pifaprice));
  return attributes;
}

base::Json dealerAttributes(const TQCarInfoEditModel& car, const UserInfoModel& user) {
  bool admin = false;
  // One role with id 1 among all the roles is enough to count as an administrator.
  for (const auto& role : user.roleIdList()) admin = admin || base::integerValueOfText(role) == 1;
  base::Json attributes = {{"type", admin ? "管理员账号" : "员工账号"}};
  static const std::pair<long long, const char*> kKinds[] = {
      {2, "4S店"}, {3, "经销商"}, {4, "个人经纪"}, {5, "中介公司"}};
  for (const auto& [kind, name] : kKinds) {
    // A kind outside 2 to 5 matches nothing, and "cate" is then missing from the attributes.
    if (base::integerValue(user.kindid) == kind) attributes["cate"] = name;
  }
  const std::string name = user.username.value_or("");
  attributes["shop"] = name;
  attributes["name"] = name + "-" + user.MemberName.value_or("");
  attributes["province"] = user.pname.value_or("");
  attributes["city"] = user.cname.value_or("");
  attributes["protect"] = base::integerValue(user.isbailcar) != 0 ? "保证金商家" : "非保证金商家";
  attributes["vip"] = base::integerValue(user.apa) >= 1 ? "付费版" : "免费版";
  attributes["series"] = car.seriesname.value_or("");
  attributes["count"] = std::to_string(photoCount(car));
  return attributes;
}

void sendPublished(const TQCarInfoEditModel& car, const base::Json& savedColourId,
                   const base::Json& carPurposes, const base::Json& colourNames) {
  device::Services::analytics()->eventAttributesCounter("addCarPhotoCount", base::Json::object(),
                                                        int(photoCount(car)));
  AnalyticsStatistics::eventAttributes("addCarDoneShop",
                                       carAttributes(car, carPurposes, colourNames, savedColourId));
  auto user = UserInfoModel::loadModel();
  // Without a stored user a blank one stands in, so the event still goes out, with empty names.
  if (!user) user = std::make_shared<UserInfoModel>();
  AnalyticsStatistics::eventAttributes("addCarDoneDes", dealerAttributes(car, *user));
}

// The id is percent-encoded so that a character such as "&" in it cannot start another query
// parameter.
std::string accountsUrl(const base::Json& dealerId) {
  return APIServers::address(APIServers::kDealerTool) +
         "/handler/client/WinAppGetData.ashx?dataType=dealerSiteAccount&dealerId=" +
         base::percentEncode(base::stringValue(dealerId));
}

// Keeps the entries in their order and drops those whose name is absent or null; an empty name
// still passes. Any answer that is not an array, including the null of a failed lookup, gives an
// empty array.
base::Json namedAccounts(const base::Json& answer) {
  base::Json named = base::Json::array();
  if (!answer.is_array()) return named;
  for (const auto& entry : answer) {
    if (!base::isAbsentOrNull(base::member(entry, "name"))) named.push_back(entry);
  }
  return named;
}

std::shared_ptr<void> lookUpAccounts(std::function<void(const base::Json& answer)> done) {
  auto user = UserInfoModel::loadModel();
  // Both callbacks need done, so it is moved into one shared object that each of them keeps alive.
  auto shared = std::make_shared<std::function<void(const base::Json&)>>(std::move(done));
  return TQBaseModel::requestWithUrl(
      accountsUrl(user ? user->dealerid : base::Json()), base::Json::object(),
      KZHttpRequest::kMethodGet, KZHttpRequest::kSerializerRaw,
      [shared](const auto&, const TQResponseModel&, const TQRequestResult& result) {
        const base::Bytes* bytes = result.data();
        // Missing bytes and unreadable JSON both end as null, the same value the error callback
        // passes, so done has a single failure case to handle.
        const auto answer = bytes ? base::parseJson(*bytes) : std::nullopt;
        (*shared)(answer.value_or(base::Json()));
      },
      [shared](const auto&, const base::Error&) { (*shared)(base::Json()); });
}

// Offers the accounts page when at least one named account exists, otherwise the success page. The
// car must not be null when there are accounts, since its salesperson is read.
std::shared_ptr<TQView> nextPage(const base::Json& answer, const ui::Rect& frame,
                                 const std::shared_ptr<TQCarInfoEditModel>& car,
                                 const std::optional<std::string>& carid, bool isBusiness) {
  const base::Json accounts = namedAccounts(answer);
  std::shared_ptr<TQView> page;
  if (!accounts.empty()) {
    // The page is created by class name, and the cast gives null if the result is not a TQView.
    page = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create("TQAdditionalView"));
    if (page) {
      page->setFrame(frame);
      const auto& person = car->salesPerson;
      screen_arguments::set(*page,
                            {{"infoId", carid.value_or("")},
                             {"helperList", accounts},
                             {"strSalesPhone", person ? person->salesphone.value_or("") : ""}});
    }
  }
  // Reached both without accounts and when the accounts page could not be created, so the user
  // still gets a page. The result is null only if this second creation fails too.
  if (!page) {
    page = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create("TQReleaseSucceedView"));
    if (!page) return nullptr;
    page->setFrame(frame);
    screen_arguments::set(*page, {{"isBusiness", isBusiness}});
    screen_arguments::setObject(*page, "mCarInfoEdit", car);
  }
  return page;
}

}  // namespace publish_outcome
