/*
 * Asks the server for a page of the dealer's customers or for one customer's details, and turns
 * codes and times into the text that screens show. Both requests gather their parameters in a JSON
 * object, sign it and go out through TQBaseModel::requestWithUrl. A list answer is checked for its
 * return code and then run through customersFromResult, while the details are handed on as raw
 * bytes.
 */
#include "app/leads/TQCustomerInfoModel.h"

#include "app/core/network/APIHelper.h"
#include "app/core/network/TQAPIHelper.h"
#include "platform/base/date_format.h"
#include "platform/base/time_zone.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(TQCustomerInfoModel)

namespace {

constexpr const char* kCustomerCreateFormat = "yyyy/MM/dd HH:mm:ss";

// Kept, and made again when the device's zone changes: the shared formatter rebuilds itself at
// each change of pattern, twice a row for every row the list fills. Main thread only.
const std::pair<base::DateFormatter, base::DateFormatter>& createDayFormatters() {
  // The reference returned holds only until a later call finds a new zone and emplaces over the
  // pair, so use it at once, as createDate() does. Both formatters are made together and so share
  // a zone: a time of 00:30 cannot slip to the day before.
  static std::optional<std::pair<base::DateFormatter, base::DateFormatter>> pair;
  if (!pair || pair->first.timeZone() != base::TimeZone::system())
    pair.emplace(base::DateFormatter(kCustomerCreateFormat), base::DateFormatter("yyyy-MM-dd"));
  return *pair;
}

}  // namespace

std::optional<std::string> TQCustomerInfoModel::stateText(std::int32_t state) {
  switch (state) {
    // A known state with an empty text, unlike an unlisted value such as 7 or kAllStates (-1),
    // which gives none.
    case 0: return "";
    case 1: return "新增";
    case 5: return "意向了解";
    case 10: return "已到店";
    case 15: return "已成交";
    case 20: return "无效";
    case 25: return "战败";
    case 30: return "自主添加";
    default: return std::nullopt;
  }
}

std::optional<std::string> TQCustomerInfoModel::createDate() const {
  if (!createTime) return std::nullopt;
  const auto& [reader, day] = createDayFormatters();
  auto date = reader.dateFromString(*createTime);
  if (!date) return std::nullopt;
  return day.stringFromDate(*date);
}

std::vector<TQCustomerInfoModel::Ptr> TQCustomerInfoModel::customersFromResult(
    const base::Json& result) {
  std::vector<Ptr> customers;
  if (!result.is_object()) return customers;
  const base::Json& list = base::member(result, "cluelist");
  if (!list.is_array()) return customers;
  for (const auto& element : list) {
    // Anything but an object is skipped rather than kept as a blank record: an object, a null and
    // an object give two customers.
    if (!element.is_object()) continue;
    auto record = std::make_shared<TQCustomerInfoModel>();
    record->mapJson(element);
    customers.push_back(std::move(record));
  }
  return customers;
}

TQBaseModel::Request TQCustomerInfoModel::getCustomerListDataWithPageIndex(
    long long pageIndex, const std::optional<std::string>& keyWord, std::int32_t state,
    long long order, Success success, TQBaseModel::Failure failure) {
  base::Json params = base::Json::object();
  params["pageindex"] = pageIndex;
  params["pagesize"] = kPageSize;
  // Without a keyword the key is left out altogether; an empty keyword is still sent. The state
  // always goes along, -1 included.
  if (keyWord) params["keyword"] = *keyWord;
  params["order"] = order;
  params["state"] = state;
  return TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIHelper::apiHost(), kPath, kListFile),
      TQAPIHelper::signParams(params, 5), 0,
      [success, failure](const Request& request, const TQResponseModel& envelope,
                         const TQRequestResult&) {
        // The transport worked but the server refused, so the code and message are repacked as an
        // error and the caller's one failure block covers both cases.
        if (envelope.returncode != 0) {
          if (failure)
            failure(request, base::Error(envelope.message.value_or(""), long(envelope.returncode)));
          return;
        }
        if (success) success(customersFromResult(envelope.result));
      },
      failure);
}

TQBaseModel::Request TQCustomerInfoModel::getCustomerDetailInfoWithcdrID(
    const std::optional<std::string>& cdrID, DetailSuccess success, TQBaseModel::Failure failure) {
  base::Json params = base::Json::object();
  if (cdrID) params["cdrid"] = *cdrID;
  return TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIHelper::apiHost(), kPath, kDetailFile),
      TQAPIHelper::signParams(params, 5), 0, KZHttpRequest::kSerializerRaw,
      [success, failure](const Request& request, const TQResponseModel&,
                         const TQRequestResult& result) {
        // The envelope is not consulted here: any body that is not empty counts as success, and
        // the caller has to read it.
        const base::Bytes* body = result.data();
        if (body && !body->empty()) {
          if (success) success(*body);
        } else if (failure) {
          failure(request, base::Error("", 0));
        }
      },
      failure);
}
