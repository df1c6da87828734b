/*
 * Turns each recorded action into an event id with a JSON dictionary and passes it to the in-house
 * agent, the analytics package or both. The shape operators and the catalogue functions collect
 * their keys in a Params, and sendInHouse hands its dictionary to KZCollectAgent with the tap type
 * unless another is given. Web-page messages bring their own id and parameters, so they are
 * checked first and then sent directly. Nothing is kept between events: the signed-in user is
 * loaded afresh for each one that needs it.
 */
#include "app/stats/TQLogStatistics.h"

#include <array>
#include <string_view>
#include <utility>

#include "app/core/session/UserInfoModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/stats/KZDeviceInfo.h"
#include "app/stats/log/KZCollectAgent.h"
#include "platform/base/value.h"

namespace {

constexpr const char* kChannel = "qvn";
constexpr std::int64_t kTapType = 1;

// Parameters set one key at a time; setting no value adds nothing.
class Params {
 public:
  Params() = default;
  // Goes on from a ready dictionary, as the tab events do with the login parameters. It must be a
  // JSON object, because set() writes by key.
  explicit Params(base::Json dictionary) : params_(std::move(dictionary)) {}

  // Returns the builder itself so that calls chain. Setting a key again replaces its value, while
  // a null leaves an earlier value in place. Zero is a value and is sent, which the "status" codes
  // rely on.
  Params& set(const char* key, const base::Json& value) {
    if (!base::isAbsentOrNull(value)) params_[key] = value;
    return *this;
  }
  // The same two user values go out under different keys, because the events spell them
  // differently: dealerid as "dealer_id" or "dealerid", userid as "user_id" or "member_id". Pick
  // the spelling the event already uses; the receiver sees another key otherwise.
  Params& dealerId() { return set("dealer_id", user() ? user()->dealerid : nullptr); }
  Params& dealerIdAsDealerid() { return set("dealerid", user() ? user()->dealerid : nullptr); }
  Params& userId() { return set("user_id", user() ? user()->userid : nullptr); }
  Params& memberId() { return set("member_id", user() ? user()->userid : nullptr); }

  const base::Json& json() const { return params_; }

 private:
  // The signed-in user, read once per event.
  const std::shared_ptr<UserInfoModel>& user() {
    // A flag of its own, not a test of user_ for null: with nobody signed in the load gives null,
    // and testing that would repeat the load for each identity key. One load also makes all
    // identity keys of an event describe the same user.
    if (!userLoaded_) {
      user_ = UserInfoModel::loadModel();
      userLoaded_ = true;
    }
    return user_;
  }

  base::Json params_ = base::Json::object();
  std::shared_ptr<UserInfoModel> user_;
  bool userLoaded_ = false;
};

void sendInHouse(const char* id, const std::string& page, const Params& params,
                 std::int64_t type = kTapType) {
  KZCollectAgent::event(id, type, page, params.json());
}

const char* statusText(bool success) { return success ? "成功" : "失败"; }

// The call time's two-minute bucket; bounds are inclusive, compared in single precision.
const char* callTimeBucket(float seconds) {
  // Must stay in ascending order, since the first bound that is not exceeded decides. 120 s gives
  // "0-2", 121 s gives "2-4", 600 s gives "8-10" and 601 s falls through to "10-".
  static constexpr std::pair<float, const char*> kBuckets[] = {
      {120.0f, "0-2"}, {240.0f, "2-4"}, {360.0f, "4-6"}, {480.0f, "6-8"}, {600.0f, "8-10"}};
  for (const auto& [upTo, text] : kBuckets) {
    if (seconds <= upTo) return text;
  }
  return "10-";
}

// Outside sites in the order their names are looked for.
constexpr std::array<std::string_view, 6> kBindSites = {"51", "赶集", "华夏", "sohu", "淘车", "58"};

// A message part that can be sent: an object with entries, a non-empty text "id" and an object
// "params".
bool isUsablePart(const base::Json& part) {
  if (!part.is_object() || part.empty()) return false;
  const auto& id = base::member(part, "id");
  // The kind is tested before the text is taken by reference, which is only valid for a string.
  return id.is_string() && !id.get_ref<const std::string&>().empty() &&
         base::member(part, "params").is_object();
}

}  // namespace

// ---- Shapes ----

namespace tqstats {

// Uses the agent's entry without parameters, so the record gets null parameters and not the empty
// dictionary an unfilled Params would give.
void InHouseEvent::operator()(const std::string& page) const {
  KZCollectAgent::event(id, type, page);
}

void AnalyticsEvent::operator()(const std::string&) const { AnalyticsStatistics::event(id); }

void TabEvent::operator()(const std::string& page) const {
  // In-house-only tabs have a null id here, and it must not reach the analytics package.
  if (analyticsId) AnalyticsStatistics::event(analyticsId);
  sendInHouse(id, page, Params(TQLogStatistics::getCAppQvnNavParam()));
}

void StatusTextEvent::operator()(const std::string& page, bool success) const {
  sendInHouse(id, page, Params().set("status", statusText(success)));
}

void ChannelEvent::operator()(const std::string& page) const {
  sendInHouse(id, page, Params().set("channelid", kChannel));
}

void NetworkEvent::operator()(const std::string& page) const {
  // The network name is read at the moment of the event, so it tells the connection in use then.
  sendInHouse(
      id, page,
      Params().set("network", KZDeviceInfo::shareDevice().currentNetworkStatusStatisticsCNName()));
}

void CallOutcomeEvent::operator()(const std::string& page, const base::Json& cdrID,
                                  std::int64_t type, std::int64_t source,
                                  const base::Json& orderID) const {
  Params params;
  // With source 1 and type 2 both keys are sent; with source 2 the type is dropped, whatever the
  // caller passed.
  if (source == 1) params.set("type", type);
  params.set("source", source)
      .set("cdrid", cdrID)
      .set("orderid", orderID)
      .userId()
      .dealerIdAsDealerid();
  sendInHouse(id, page, params);
}

}  // namespace tqstats

// ---- Analytics events ----

void TQLogStatistics::c_app_qvn_um_cluecontactCalled(const std::string&, bool called) {
  // The three cluecontact functions share this one event id, which the "buycar" tab also sends
  // without attributes; only the attribute key tells them apart.
  AnalyticsStatistics::eventAttributes("c_app_qvn_nav_buycar",
                                       {{"是否拨打电话", called ? "确定" : "取消"}});
}

void TQLogStatistics::c_app_qvn_um_cluecontactConnected(const std::string&, bool connected) {
  AnalyticsStatistics::eventAttributes("c_app_qvn_nav_buycar",
                                       {{"是否接通", connected ? "是" : "否"}});
}

void TQLogStatistics::c_app_qvn_um_cluecontactTimeCarname(
    const std::string&, float time, const std::optional<std::string>& carname) {
  base::Json attributes = base::Json::object();
  // The car name takes precedence: a name with 90 s sends only the name, while an empty or absent
  // name with 90 s sends the bucket "0-2". With no name and a negative time the event still goes,
  // with an empty dictionary.
  if (carname && !carname->empty()) {
    attributes["线索车型"] = *carname;
  } else if (time >= 0) {
    attributes["通话时长"] = callTimeBucket(time);
  }
  AnalyticsStatistics::eventAttributes("c_app_qvn_nav_buycar", attributes);
}

// ---- Bottom tabs ----

base::Json TQLogStatistics::getCAppQvnNavParam() {
  Params params;
  // The login flag comes from the current user type and the ids from the loaded user model, two
  // separate reads. Any user type other than 0 counts as signed in.
  params.set("Login_status", UserInfoModel::currentUserType() != 0 ? 1 : 0).dealerId().memberId();
  return params.json();
}

// ---- In-house events with parameters ----

void TQLogStatistics::c_app_qvn_longin(const std::string& page, bool success) {
  sendInHouse("c_app_qvn_longin", page,
              Params().set("status", statusText(success)).dealerId().memberId());
}

void TQLogStatistics::c_app_qvn_logout(const std::string& page, const base::Json& dealerid,
                                       const base::Json& userid) {
  // The ids come from the caller and not from the user model, so this event does not depend on the
  // user still being stored when it is sent.
  sendInHouse("c_app_qvn_logout", page, Params().set("dealerid", dealerid).set("userid", userid));
}

void TQLogStatistics::c_app_qvn_recommendclick(const std::string& page, const base::Json& carid) {
  sendInHouse("c_app_qvn_recommend", page, Params().dealerId().userId().set("car_id", carid));
}

void TQLogStatistics::c_app_qvn_recommendbtnsubmit(const std::string& page, const base::Json& carid,
                                                   std::int64_t type, bool success) {
  // The event id differs from the function's name, here and in the click event above; search for
  // the id when tracing a record. "status" is 0 on success, as in the track-save event but the
  // reverse of the car publishing events.
  sendInHouse("c_app_qvn_recommendsub", page,
              Params()
                  .dealerId()
                  .userId()
                  .set("car_id", carid)
                  .set("status", success ? 0 : 1)
                  .set("type", type));
}

void TQLogStatistics::c_app_qvn_trackwithpagename(const std::string& page, const base::Json& cdrID,
                                                  const base::Json& orderID) {
  sendInHouse("c_app_qvn_track", page,
              Params().set("cdrid", cdrID).set("orderid", orderID).dealerId().userId());
}

void TQLogStatistics::c_app_qvn_tracksavewithpagename(const std::string& page,
                                                      const base::Json& cdrID, bool success,
                                                      const base::Json& orderID) {
  // The dealer goes out as "dealerid" here, whereas the plain track event uses "dealer_id".
  sendInHouse("c_app_qvn_tracksave", page,
              Params()
                  .set("cdrid", cdrID)
                  .set("orderid", orderID)
                  .userId()
                  .dealerIdAsDealerid()
                  .set("status", success ? 0 : 1));
}

void TQLogStatistics::c_app_qvn_trackphonewithpagename(const std::string& page,
                                                       const base::Json& cdrID) {
  sendInHouse("c_app_qvn_trackphone", page, Params().set("cdrid", cdrID).userId());
}

void TQLogStatistics::c_app_qvn_offercustomerswithpagename(const std::string& page) {
  sendInHouse("c_app_qvn_offercustomers", page, Params().dealerId().userId());
}

void TQLogStatistics::c_app_qvn_offercusfiterwithpagename(const std::string& page,
                                                          std::int64_t type) {
  sendInHouse("c_app_qvn_offercusfiter", page, Params().userId().set("type", type));
}

void TQLogStatistics::c_app_qvn_offertrackdetailwithpagename(const std::string& page,
                                                             const base::Json& cdrID,
                                                             std::int64_t type) {
  sendInHouse("c_app_qvn_offertrackdetail", page,
              Params().set("cdrid", cdrID).userId().set("type", type));
}

void TQLogStatistics::c_app_qvn_offermessagewithpagename(const std::string& page,
                                                         const base::Json& cdrID, std::int64_t type,
                                                         std::int64_t source) {
  Params params;
  // Follows the same rule as CallOutcomeEvent: the type accompanies source 1 only.
  if (source == 1) params.set("type", type);
  sendInHouse("c_app_qvn_offermessage", page,
              params.set("source", source).set("cdrid", cdrID).userId());
}

void TQLogStatistics::c_app_qvn_launchpicwithpagename(const std::string& page,
                                                      const base::Json& adID) {
  // The trailing 0 replaces the default tap type.
  sendInHouse("c_app_qvn_launchpic", page, Params().set("ad_id", adID), 0);
}

void TQLogStatistics::c_app_qvn_publicar_submitwithpagename(const std::string& page, bool success) {
  // 1 means success here, the opposite of the recommend and track-save events.
  sendInHouse("c_app_qvn_publicar_submit", page,
              Params().set("status", success ? 1 : 0).set("channelid", kChannel));
}

void TQLogStatistics::c_app_qvn_publicar_imgupload(const std::string& page, std::uint64_t imgcount,
                                                   bool status) {
  sendInHouse(
      "c_app_qvn_publicar_imgupload", page,
      Params()
          .set("network", KZDeviceInfo::shareDevice().currentNetworkStatusStatisticsCNName())
          .set("status", status ? 1 : 0)
          .set("imgcount", imgcount));
}

void TQLogStatistics::c_app_qvn_publicar_bindaccount(const std::string& page,
                                                     const std::string& platformname) {
  Params params;
  // The index itself is sent, so the order of kBindSites is part of the data: reordering it
  // changes what old numbers mean. The first match wins, so a name holding both "淘车" and "58"
  // gives 4, not 5. Without a match the event goes with an empty dictionary.
  for (std::size_t index = 0; index < kBindSites.size(); ++index) {
    if (platformname.find(kBindSites[index]) != std::string::npos) {
      params.set("target", static_cast<std::uint64_t>(index));
      break;
    }
  }
  sendInHouse("c_app_qvn_publicar_bindaccount", page, params);
}

// ---- Statistics messages of web pages ----

void TQLogStatistics::statisticsEvent(const std::string& page, const base::Json& message) {
  const auto& anstat = base::member(message, "anstat");
  if (isUsablePart(anstat)) {
    // The look-ups by key need both members to exist, which isUsablePart has just established.
    AnalyticsStatistics::eventAttributes(anstat["id"].get<std::string>(), anstat["params"]);
  }
  const auto& usedcar = base::member(message, "usedcar");
  if (isUsablePart(usedcar)) {
    // A number or a numeric text; anything else reads as 0.
    const auto type = base::integerValue(base::member(usedcar, "type"));
    // A part without a readable type is still sent, with type 0; only the id and the parameters
    // decide whether it goes.
    KZCollectAgent::event(usedcar["id"].get<std::string>(), type, page, usedcar["params"]);
  }
}
