#pragma once
// One sales chance as the server lists it (a price enquiry or a call of a customer about one of
// the dealer's cars), and the request for one page of them of one clue type, grouped by day.
//
//   TQSalesChanceModel::getSaleChanceListNumWithPageIndex(1, TQSalesChanceModel::kClueAsk,
//       [](const auto& sections, long long count, const TQSalesChanceModel::Flags& flags) {…},
//       [] { toast("出错了"); });

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/model.h"

struct TQSalesChanceModel : base::Model {
  QV_MODEL(TQSalesChanceModel, base::Model)
  // The kind, 0 to 5 (kindOf); set by the list request.
  QV_FIELD(std::uint64_t, salesChance) = 0;
  QV_FIELD(std::optional<std::string>, cdrID, .json = "cdrid");
  QV_FIELD(std::optional<std::string>, phoneNum, .json = "phone");
  QV_FIELD(std::optional<std::string>, customer);
  QV_FIELD(std::int32_t, customerState, .json = "tracestate") = 0;
  // 1 marks a new customer.
  QV_FIELD(std::int64_t, flag) = 0;
  QV_FIELD(std::optional<std::string>, carDesc, .json = "carname");
  // In units of 10,000 yuan.
  QV_FIELD(double, price) = 0;
  QV_FIELD(std::optional<std::string>, pName, .json = "pname");
  QV_FIELD(std::optional<std::string>, pid);
  QV_FIELD(std::optional<std::string>, cid);
  QV_FIELD(std::optional<std::string>, cName, .json = "cname");
  // "yyyy-MM-dd HH:mm:ss".
  QV_FIELD(std::optional<std::string>, time, .json = "createtime");
  QV_FIELD(std::int64_t, orderType, .json = "ordertype") = 0;
  QV_FIELD(std::int64_t, callState, .json = "callstate") = 0;
  QV_FIELD(bool, hasCarDes) = false;
  QV_FIELD(bool, hasLocation) = false;
  QV_FIELD(std::optional<std::string>, orderid);

  // Clue types of the request: price enquiries, missed calls, answered calls.
  static constexpr long long kClueAsk = 1;
  static constexpr long long kClueMissed = 2;
  static constexpr long long kClueAnswered = 3;
  static constexpr long long kPageSize = 24;
  static constexpr const char* kListPath = "/wdx/v146";
  static constexpr const char* kListFile = "/clue/NewClueList.ashx";

  using Ptr = std::shared_ptr<TQSalesChanceModel>;
  using Sections = std::vector<std::vector<Ptr>>;
  // Whether the server has new chances of each type.
  struct Flags {
    bool offer = false;
    bool answered = false;
    bool missed = false;
  };
  using Success = std::function<void(const Sections& sections, long long count, const Flags&)>;
  using Failure = std::function<void()>;

  // At most one block runs, on the main loop. An answer that is no page (no dictionary for a
  // result) counts as a failure, so that a waiting screen always hears back.
  static void getSaleChanceListNumWithPageIndex(long long pageIndex, long long cluetype,
                                                Success success, Failure failure);
  // The answer's result as the request hands it on; none when it holds no dictionary.
  struct Page {
    Sections sections;
    long long count = 0;
    Flags flags;
  };
  static std::optional<Page> pageFromResult(const base::Json& result);

  // The kind of an order type and call state: 1 enquiry, 2/3 a customer's call answered or not,
  // 4/5 a call-back answered or not, 0 anything else.
  static std::uint64_t kindOf(std::int64_t orderType, std::int64_t callState);
  void setSaleChanceWithOrderType(std::int64_t orderType, std::int64_t callState) {
    salesChance = kindOf(orderType, callState);
  }

  // Texts of `time`, computed on every read: "MM月dd日", "HH:mm" (none when it does not parse),
  // and its date part, the first ten characters (fewer when it is shorter).
  std::optional<std::string> monthDay() const;
  std::optional<std::string> hourMin() const;
  std::optional<std::string> dateTime() const;
  // The identifiers as statistics and requests send them: absent when there is none.
  base::Json cdrIDValue() const;
  base::Json orderidValue() const;
};
