/*
 * Requests one page of sales chances, turns the answer into records grouped by day, and formats a
 * record's time for display. An answer passes from the request's callback to pageFromResult, which
 * maps each element, derives the kind and the two display flags, and opens a new section when the
 * day changes. The day used for grouping is the same monthDay() text that list headers show, read
 * through formatters shared by all records.
 */
#include "app/leads/TQSalesChanceModel.h"

#include "app/core/network/APIHelper.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "platform/base/date_format.h"
#include "platform/base/text.h"
#include "platform/base/time_zone.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(TQSalesChanceModel)

namespace {

constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";

// The records' own formatters, made again when the device's zone changes: switching the shared
// formatter between reading and writing rebuilds it each time, and a list reads every record's
// day and time for each row and header it shows. Main thread only, as the records' readers are.
struct TimeFormatters {
  base::DateFormatter reader{kTimeFormat};
  base::DateFormatter day{"MM月dd日"};
  base::DateFormatter clock{"HH:mm"};
};

const TimeFormatters& timeFormatters() {
  static std::optional<TimeFormatters> formatters;
  // Comparing the reader's zone is enough, as all three formatters are built together. A rebuild
  // replaces the object in place, so a returned reference should not be kept across calls.
  if (!formatters || formatters->reader.timeZone() != base::TimeZone::system())
    formatters.emplace();
  return *formatters;
}

// `format` picks the formatter that writes the result. Reading and writing use the same set, so
// the clock digits come through unshifted: a time on 03-05 at 14:07:09 gives "03月05日" or "14:07".
std::optional<std::string> formattedTime(const std::optional<std::string>& time,
                                         const base::DateFormatter TimeFormatters::*format) {
  if (!time) return std::nullopt;
  const auto& formatters = timeFormatters();
  auto date = formatters.reader.dateFromString(*time);
  if (!date) return std::nullopt;
  return (formatters.*format).stringFromDate(*date);
}

// Zero and "0" have one character: the server's "no province" and "no city".
bool isPlaceholderId(const std::optional<std::string>& id) {
  return base::utf16Length(id.value_or("")) == 1;
}

}  // namespace

// An enquiry ignores the call state; a call or call-back with a state other than 0 or 1 falls to
// kind 0.
std::uint64_t TQSalesChanceModel::kindOf(std::int64_t orderType, std::int64_t callState) {
  if (orderType == 1) return 1;
  const bool call = orderType == 10 || orderType == 15;
  if (!call && orderType != 20) return 0;
  // The answered kind is the base and the unanswered one follows it: order type 15 with state 0
  // gives 2 + 1 = 3, and type 20 with state 1 gives 4.
  const std::uint64_t answered = call ? 2 : 4;
  if (callState == 1) return answered;
  if (callState == 0) return answered + 1;
  return 0;
}

std::optional<std::string> TQSalesChanceModel::monthDay() const {
  return formattedTime(time, &TimeFormatters::day);
}

std::optional<std::string> TQSalesChanceModel::hourMin() const {
  return formattedTime(time, &TimeFormatters::clock);
}

std::optional<std::string> TQSalesChanceModel::dateTime() const {
  if (!time) return std::nullopt;
  // Cuts the raw text without parsing it, so unlike monthDay() it also returns something for a
  // time that does not parse.
  return base::utf16Prefix(*time, 10);
}

base::Json TQSalesChanceModel::cdrIDValue() const {
  return cdrID ? base::Json(*cdrID) : base::absent();
}

base::Json TQSalesChanceModel::orderidValue() const {
  return orderid ? base::Json(*orderid) : base::absent();
}

std::optional<TQSalesChanceModel::Page> TQSalesChanceModel::pageFromResult(
    const base::Json& result) {
  if (!result.is_object()) return std::nullopt;
  Page page;
  // Filled by position in the order of Flags (offer, answered, missed); reordering that struct
  // would swap the flags without a compile error.
  page.flags = {base::boolValue(base::member(result, "offercount")),
                base::boolValue(base::member(result, "answeredcount")),
                base::boolValue(base::member(result, "misscount"))};
  const base::Json& list = base::member(result, "newcluelist");
  // A result without a list is still a page: it has no sections and a count of 0, but keeps its
  // flags.
  if (!list.is_array()) return page;
  std::optional<std::string> sectionDay;
  for (const auto& element : list) {
    if (!element.is_object()) continue;
    auto record = std::make_shared<TQSalesChanceModel>();
    record->mapJson(element);
    // The derived fields come after mapJson because they read the fields it fills.
    record->setSaleChanceWithOrderType(record->orderType, record->callState);
    record->hasCarDes = !record->carDesc.value_or("").empty();
    // Both identifiers must be placeholders to clear this: pid "12" with cid "0" still counts as a
    // location.
    record->hasLocation = !(isPlaceholderId(record->pid) && isPlaceholderId(record->cid));
    // Only neighbours of one day share a section; a record without a day stands alone.
    const auto day = record->monthDay();
    // Days A, A, B, A give three sections of 2, 1 and 1 records. The empty() test comes first so
    // that back() below has a section to return.
    if (page.sections.empty() || !day || !sectionDay || *day != *sectionDay)
      page.sections.emplace_back();
    // A record without a day clears this, so the record after it opens a new section too.
    sectionDay = day;
    page.sections.back().push_back(std::move(record));
    // Counts records, not sections; elements skipped above are left out.
    ++page.count;
  }
  return page;
}

void TQSalesChanceModel::getSaleChanceListNumWithPageIndex(long long pageIndex, long long cluetype,
                                                           Success success, Failure failure) {
  base::Json params = base::Json::object();
  params["pageindex"] = pageIndex;
  params["pagesize"] = kPageSize;
  params["cluetype"] = cluetype;
  TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIHelper::apiHost(), kListPath, kListFile),
      TQAPIHelper::signParams(params, 5), 0,
      [success, failure](const auto&, const TQResponseModel& envelope, const TQRequestResult&) {
        // The result is read only when the return code is 0; another code and an unusable result
        // both end in the failure block.
        auto page = envelope.returncode == 0 ? pageFromResult(envelope.result) : std::nullopt;
        if (!page) {
          if (failure) failure();
          return;
        }
        if (success) success(page->sections, page->count, page->flags);
      },
      [failure](const auto&, const base::Error&) {
        if (failure) failure();
      });
}
