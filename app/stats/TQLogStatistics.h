#pragma once
// The catalogue of the application's statistics events. A screen records an event with one call,
// passing its class name as the page (the analytics-only events take the page and ignore it), and
// never spells an event id or an attribute key itself. Each event goes to the in-house log agent,
// to the analytics package, or to both (analytics first).
//
// Most events follow a handful of shapes; each shape is a small callable kind below, and an event
// of such a shape is one line of the table in TQLogStatistics. The events with rules of their own
// (identity parameters, call-time buckets, site targets, the login parameters of the tab events)
// are ordinary functions.
//
// Identity values ("dealer_id", "user_id", "member_id", "dealerid") are read from the signed-in
// user; with nobody signed in their keys are left out. The caller's record, order, car and
// advertisement ids go in as given (texts or numbers); a null one leaves its key out.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"

namespace tqstats {

// In-house event without parameters.
struct InHouseEvent {
  const char* id;
  std::int64_t type = 1;
  void operator()(const std::string& page) const;
};

// Analytics event without attributes.
struct AnalyticsEvent {
  const char* id;
  void operator()(const std::string& page) const;
};

// A bottom tab chosen: the analytics event (when there is one), then the in-house event with the
// login parameters.
struct TabEvent {
  const char* analyticsId;  // nullptr: in-house only
  const char* id;
  void operator()(const std::string& page) const;
};

// In-house event with "status": "成功" or "失败".
struct StatusTextEvent {
  const char* id;
  void operator()(const std::string& page, bool success) const;
};

// In-house event with "channelid": "qvn".
struct ChannelEvent {
  const char* id;
  void operator()(const std::string& page) const;
};

// In-house event with "network": the network's statistics name ("wifi", "2G", "3G", "4G", "其他").
struct NetworkEvent {
  const char* id;
  void operator()(const std::string& page) const;
};

// In-house event of a call to a customer: "type" (only when the source is 1), "source", "cdrid",
// "orderid", "user_id", "dealerid".
struct CallOutcomeEvent {
  const char* id;
  void operator()(const std::string& page, const base::Json& cdrID, std::int64_t type,
                  std::int64_t source, const base::Json& orderID) const;
};

}  // namespace tqstats

class TQLogStatistics {
 public:
  TQLogStatistics() = delete;

  // ---- Analytics events ----
  static constexpr tqstats::AnalyticsEvent c_app_qvn_um_nav_salecar{"c_app_qvn_nav_salecar"};
  static constexpr tqstats::AnalyticsEvent c_app_qvn_um_nav_tool{"c_app_qvn_nav_tool"};
  static constexpr tqstats::AnalyticsEvent c_app_qvn_um_wallet{"c_wallet"};
  static constexpr tqstats::AnalyticsEvent c_app_qvn_um_productsconsume{"c_productsconsume"};
  static constexpr tqstats::AnalyticsEvent c_app_qvn_um_walletschedule{"c_walletschedule"};
  // "c_app_qvn_nav_buycar" with "是否拨打电话": "确定" or "取消".
  static void c_app_qvn_um_cluecontactCalled(const std::string& page, bool called);
  // "c_app_qvn_nav_buycar" with "是否接通": "是" or "否".
  static void c_app_qvn_um_cluecontactConnected(const std::string& page, bool connected);
  // "c_app_qvn_nav_buycar" with only "线索车型" when a car name is given, else with only
  // "通话时长", the two-minute bucket of a call time of 0 s or more; a negative time sends no
  // attribute.
  static void c_app_qvn_um_cluecontactTimeCarname(const std::string& page, float time,
                                                  const std::optional<std::string>& carname);

  // ---- Bottom tabs ----
  static constexpr tqstats::TabEvent c_app_qvn_nav_homepage{"c_app_qvn_nav_homepage",
                                                            "c_app_qvn_index"};
  static constexpr tqstats::TabEvent c_app_qvn_nav_collectcar{"c_app_qvn_nav_buycar",
                                                              "c_app_qvn_collectcar"};
  static constexpr tqstats::TabEvent c_app_qvn_nav_inventory{nullptr, "c_app_qvn_inventory"};
  static constexpr tqstats::TabEvent c_app_qvn_nav_saleleads{nullptr, "c_app_qvn_sale"};
  static constexpr tqstats::TabEvent c_app_qvn_nav_shop{"c_app_qvn_nav_shop", "c_app_qvn_shop"};
  // A new dictionary: "Login_status" 1 when somebody is signed in, else 0; "dealer_id" and
  // "member_id" of the signed-in user.
  static base::Json getCAppQvnNavParam();

  // ---- In-house events with parameters ----
  static constexpr tqstats::StatusTextEvent c_app_qvn_registersubmit{"c_app_qvn_registersubmit"};
  static constexpr tqstats::StatusTextEvent c_app_qvn_submitcertificate{
      "c_app_qvn_submitcertificate"};
  // "status" text, "dealer_id", "member_id".
  static void c_app_qvn_longin(const std::string& page, bool success);
  // "dealerid" and "userid" as given.
  static void c_app_qvn_logout(const std::string& page, const base::Json& dealerid,
                               const base::Json& userid);
  // "c_app_qvn_recommend": "dealer_id", "user_id", "car_id".
  static void c_app_qvn_recommendclick(const std::string& page, const base::Json& carid);
  // "c_app_qvn_recommendsub": "dealer_id", "user_id", "car_id", "status" 0 on success and 1 on
  // failure, "type".
  static void c_app_qvn_recommendbtnsubmit(const std::string& page, const base::Json& carid,
                                           std::int64_t type, bool success);
  // "c_app_qvn_track": "cdrid", "orderid", "dealer_id", "user_id".
  static void c_app_qvn_trackwithpagename(const std::string& page, const base::Json& cdrID,
                                          const base::Json& orderID);
  // "c_app_qvn_tracksave": "cdrid", "orderid", "user_id", "dealerid", "status" 0 on success and 1
  // on failure.
  static void c_app_qvn_tracksavewithpagename(const std::string& page, const base::Json& cdrID,
                                              bool success, const base::Json& orderID);
  // "c_app_qvn_trackphone": "cdrid", "user_id".
  static void c_app_qvn_trackphonewithpagename(const std::string& page, const base::Json& cdrID);
  // "c_app_qvn_offercustomers": "dealer_id", "user_id".
  static void c_app_qvn_offercustomerswithpagename(const std::string& page);
  // "c_app_qvn_offercusfiter": "user_id", "type".
  static void c_app_qvn_offercusfiterwithpagename(const std::string& page, std::int64_t type);
  // "c_app_qvn_offertrackdetail": "cdrid", "user_id", "type".
  static void c_app_qvn_offertrackdetailwithpagename(const std::string& page,
                                                     const base::Json& cdrID, std::int64_t type);
  // "c_app_qvn_offermessage": "type" (only when the source is 1), "source", "cdrid", "user_id".
  static void c_app_qvn_offermessagewithpagename(const std::string& page, const base::Json& cdrID,
                                                 std::int64_t type, std::int64_t source);
  static constexpr tqstats::CallOutcomeEvent c_app_qvn_offercusphonewithpagename{
      "c_app_qvn_offercusphone"};
  static constexpr tqstats::CallOutcomeEvent c_app_qvn_cluealertphonewithpagename{
      "c_app_qvn_cluealertphone"};
  static constexpr tqstats::CallOutcomeEvent c_app_qvn_cluealertcancelwithpagename{
      "c_app_qvn_cluealertcancel"};
  // "c_app_qvn_launchpic", type 0: "ad_id".
  static void c_app_qvn_launchpicwithpagename(const std::string& page, const base::Json& adID);
  // "c_app_qvn_publicar_submit": "status" 1 on success and 0 on failure, "channelid".
  static void c_app_qvn_publicar_submitwithpagename(const std::string& page, bool success);
  static constexpr tqstats::ChannelEvent c_app_qvn_publicar_button{"c_app_qvn_publicar_button"};
  // "network", "status" 1 when set and 0 otherwise, "imgcount".
  static void c_app_qvn_publicar_imgupload(const std::string& page, std::uint64_t imgcount,
                                           bool status);
  static constexpr tqstats::NetworkEvent c_app_qvn_publicar_imguploadretry{
      "c_app_qvn_publicar_imguploadretry"};
  static constexpr tqstats::ChannelEvent c_app_qvn_publicar_syncar{"c_app_qvn_publicar_syncar"};
  // "target": the index of the first known outside site whose name occurs in `platformname`; left
  // out when none does.
  static void c_app_qvn_publicar_bindaccount(const std::string& page,
                                             const std::string& platformname);

  // ---- In-house events without parameters ----
  static constexpr tqstats::InHouseEvent c_app_qvn_register{"c_app_qvn_register"};
  static constexpr tqstats::InHouseEvent c_app_qvn_uploadcertificate{"c_app_qvn_uploadcertificate"};
  static constexpr tqstats::InHouseEvent c_app_qvn_longinentrance{"c_app_qvn_longinentrance"};
  static constexpr tqstats::InHouseEvent c_app_qvn_longincancel{"c_app_qvn_longincancel"};
  static constexpr tqstats::InHouseEvent c_app_qvn_longinregister{"c_app_qvn_longinregister"};
  static constexpr tqstats::InHouseEvent c_app_qvn_resetpassword{"c_app_qvn_resetpassword"};
  static constexpr tqstats::InHouseEvent c_app_qvn_recommendphonewithpagename{
      "c_app_qvn_recommendphone"};
  static constexpr tqstats::InHouseEvent c_app_qvn_recommendcancelwithpagename{
      "c_app_qvn_recommendcancel"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopreviewwithpagename{"c_app_qvn_shopreview"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopuserinfowithpagename{
      "c_app_qvn_shopuserinfo"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopscoreswithpagename{"c_app_qvn_shopscores"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shoprecommendwithpagename{
      "c_app_qvn_shoprecommend"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopnonlocalrecwithpagename{
      "c_app_qvn_shopnonlocalrec"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopsharewithpagename{"c_app_qvn_shopshare"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopbaoyangQuerywithpagename{
      "c_app_qvn_shopbaoyangQuery"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopValuationQuerywithpagename{
      "c_app_qvn_shopValuationQuery"};
  // The operation's name is spelled so; the event id is not.
  static constexpr tqstats::InHouseEvent c_app_qvn_shaopxianqianQuerywithpagename{
      "c_app_qvn_shopxianqianQuery"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shoptransportwithpagename{
      "c_app_qvn_shoptransport"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopdatawithpagename{"c_app_qvn_shopdata"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopmsgwithpagename{"c_app_qvn_shopmsg"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shophelpwithpagename{"c_app_qvn_shophelp"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopfeedbackwithpagename{
      "c_app_qvn_shopfeedback"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopmanagewithpagename{"c_app_qvn_shopmanage"};
  // The operation's name is spelled so; the event id is not.
  static constexpr tqstats::InHouseEvent c_app_qvn_shaopwalletwithpagename{"c_app_qvn_shopwallet"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopstaffwithpagename{"c_app_qvn_shopstaff"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopsetwithpagename{"c_app_qvn_shopset"};
  static constexpr tqstats::InHouseEvent c_app_qvn_shopcontactphonewithpagename{
      "c_app_qvn_shopcontactphone"};
  static constexpr tqstats::InHouseEvent c_app_qvn_newclue_askpricewithpagename{
      "c_app_qvn_newclue_askprice"};
  static constexpr tqstats::InHouseEvent c_app_qvn_newclue_missedcallswithpagename{
      "c_app_qvn_newclue_missedcalls"};
  static constexpr tqstats::InHouseEvent c_app_qvn_newclue_phoneansweredwithpagename{
      "c_app_qvn_newclue_phoneanswered"};
  static constexpr tqstats::InHouseEvent o_app_qvn_publicar_imgorder{"o_app_qvn_publicar_imgorder",
                                                                     21};
  static constexpr tqstats::InHouseEvent c_app_qvn_publicar_imguploadsuccess{
      "c_app_qvn_publicar_imguploadsuccess"};
  static constexpr tqstats::InHouseEvent c_app_qvn_publicar_publicagain{
      "c_app_qvn_publicar_publicagain"};
  static constexpr tqstats::InHouseEvent c_app_qvn_publicar_viewcar{"c_app_qvn_publicar_viewcar"};
  static constexpr tqstats::InHouseEvent c_app_qvn_publicar_over{"c_app_qvn_publicar_over"};
  static constexpr tqstats::InHouseEvent c_app_qvn_publicar_takephoto{
      "c_app_qvn_publicar_takephoto"};
  static constexpr tqstats::InHouseEvent c_app_qvn_publicar_fromalbum{
      "c_app_qvn_publicar_fromalbum"};
  static constexpr tqstats::InHouseEvent c_app_qvn_publicar_alert_editimg{
      "c_app_qvn_publicar_alert_editimg"};
  static constexpr tqstats::InHouseEvent c_app_qvn_publicar_alert_cancel{
      "c_app_qvn_publicar_alert_cancel"};
  static constexpr tqstats::InHouseEvent c_app_qvn_publicar_photo_guidecancel{
      "c_app_qvn_publicar_photo_guidecancel"};
  static constexpr tqstats::InHouseEvent c_app_qvn_publicar_photo_guideopen{
      "c_app_qvn_publicar_photo_guideopen"};
  static constexpr tqstats::InHouseEvent c_app_qvn_publicar_photo_guideclick{
      "c_app_qvn_publicar_photo_guideclick"};

  // ---- Statistics messages of web pages ----
  // `message` may carry "anstat" (for the analytics package) and "usedcar" (for the log agent),
  // each with "id" and "params"; "usedcar" also "type". A part that cannot be read is dropped on
  // its own; the other still goes.
  static void statisticsEvent(const std::string& page, const base::Json& message);
};
