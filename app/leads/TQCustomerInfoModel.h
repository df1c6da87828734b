#pragma once
// One customer of the signed-in dealer's own book ("我的客户"), and the requests for a page of them
// and for one customer's details.
//
//   TQCustomerInfoModel::getCustomerListDataWithPageIndex(1, std::nullopt, -1, 1,
//       [](const auto& customers) {…},
//       [](const auto& request, const base::Error& error) { toast(error.domain); });

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/network/TQBaseModel.h"

struct TQCustomerInfoModel : TQBaseModel {
  QV_MODEL(TQCustomerInfoModel, TQBaseModel)
  QV_FIELD(std::optional<std::string>, name, .json = "customer");
  QV_FIELD(std::optional<std::string>, phoneNum, .json = "phone");
  QV_FIELD(std::int32_t, state, .json = "tracestate") = 0;
  // As the server writes it, "yyyy/MM/dd HH:mm:ss"; createDate() reads the day.
  QV_FIELD(std::optional<std::string>, createTime, .json = "createdate");
  QV_FIELD(std::int64_t, trackNum, .json = "tracecount") = 0;
  QV_FIELD(std::optional<std::string>, saler, .json = "tracesalesname");
  QV_FIELD(bool, isNew) = false;
  QV_FIELD(std::optional<std::string>, cdrID, .json = "cdrid");

  static constexpr long long kPageSize = 24;
  static constexpr const char* kPath = "/wdx/v14";
  static constexpr const char* kListFile = "/clue/MyClueList.ashx";
  static constexpr const char* kDetailFile = "/clue/GetMyClueDetail.ashx";
  // The filter value for every state.
  static constexpr std::int32_t kAllStates = -1;

  using Ptr = std::shared_ptr<TQCustomerInfoModel>;
  using Success = std::function<void(const std::vector<Ptr>& customers)>;
  using DetailSuccess = std::function<void(const base::Bytes& body)>;

  // Exactly one block runs, on the main loop. A refusal of the server fails as a transport
  // failure does, its message as the error's domain: an empty page would wipe the rows unsaid.
  // The returned request may be cancelled; its blocks then do not run.
  static Request getCustomerListDataWithPageIndex(long long pageIndex,
                                                  const std::optional<std::string>& keyWord,
                                                  std::int32_t state, long long order,
                                                  Success success, TQBaseModel::Failure failure);
  // The answer's body unread; a request without a body fails.
  static Request getCustomerDetailInfoWithcdrID(const std::optional<std::string>& cdrID,
                                                DetailSuccess success,
                                                TQBaseModel::Failure failure);
  // The records of an answer's result: one per dictionary of its "cluelist", in order.
  static std::vector<Ptr> customersFromResult(const base::Json& result);

  // The creation day "yyyy-MM-dd"; none when the stored text is not "yyyy/MM/dd HH:mm:ss".
  std::optional<std::string> createDate() const;
  // The text of a follow-up state; none for a value the screens do not know.
  static std::optional<std::string> stateText(std::int32_t state);
};
