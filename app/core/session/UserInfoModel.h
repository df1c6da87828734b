#pragma once
// The signed-in user and the dealer behind the account. Exactly one record is saved while somebody
// is signed in; a saved record with a non-empty user key is what "signed in" means. Every load
// gives a new object, equal to what reading storage gives: the last read is kept in memory while
// the file and this process's file changes show nothing new. Changes are kept only through
// saveModel().
//
// The account's server operations are class operations here too: they map their answers into this
// record and send through the class-based path, signed with the application and user-key options.
// They only send; saving what comes back is the caller's business.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/records/SalesPersonModel.h"
#include "platform/base/model.h"

class KZHttpRequest;
class TQRequestResult;
struct TQResponseModel;
struct TQRegisterDealerModel;
namespace base {
struct Error;
}

struct UserInfoModel : base::Model {
  QV_MODEL(UserInfoModel, base::Model)
  // Numbers are kept as the server sends them (number or text); null when none.
  QV_FIELD(base::Json, apa);     // paid version: below 1 free, 1 or more paid
  QV_FIELD(base::Json, userid);  // member id; sent as "memberid" by the member-info request
  QV_FIELD(std::optional<std::string>, username);
  QV_FIELD(std::optional<std::string>, userkey);  // session token that signed requests carry
  QV_FIELD(std::optional<std::string>, mobile);
  QV_FIELD(std::optional<std::string>, updatetime);  // local time of the last save, "MM-dd HH:mm"
  QV_FIELD(base::Json, carnotpassed);
  QV_FIELD(base::Json, carsaleing);
  QV_FIELD(base::Json, type);  // 1 dealer, 2 personal user-centre, 3 mobile-number account
  QV_FIELD(std::vector<std::shared_ptr<SalesPersonModel>>, salespersonlist);
  QV_FIELD(base::Json, bdpmstatue);  // 1 shows the test-report section of the sale-car form
  QV_FIELD(base::Json, carinvalid);
  QV_FIELD(base::Json, isbailcar);                     // non-zero: deposit merchant
  QV_FIELD(base::Json, isfreetrial);                   // 10: review-exempt merchant
  QV_FIELD(std::optional<std::string>, shopexponent);  // the shop's health index
  QV_FIELD(base::Json, carsaled);
  QV_FIELD(base::Json, carchecking);
  QV_FIELD(std::optional<std::string>, code);
  QV_FIELD(base::Json, dealerid);
  QV_FIELD(std::optional<std::string>, logo);
  QV_FIELD(std::optional<std::string>, islogin);  // "0" while the first password must be changed
  QV_FIELD(base::Json, kindid);  // company type: 2 "4S店", 3 "经销商", 4 "个人经纪", 5 "中介公司"
  QV_FIELD(std::optional<std::string>, userpapersimg);
  QV_FIELD(std::optional<std::string>, userpaperscode);
  QV_FIELD(std::optional<std::string>, userpapername);
  QV_FIELD(std::optional<std::string>, registername);
  QV_FIELD(std::optional<std::string>, licensedate);
  QV_FIELD(std::optional<std::string>, licensenumber);
  QV_FIELD(std::optional<std::string>, linkman);
  QV_FIELD(std::optional<std::string>, businesshours);
  QV_FIELD(std::optional<std::string>, phone);
  QV_FIELD(std::optional<std::string>, pname);
  QV_FIELD(std::optional<std::string>, cname);
  QV_FIELD(std::optional<std::string>, address);
  QV_FIELD(std::optional<std::string>, pid);
  QV_FIELD(std::optional<std::string>, cid);
  QV_FIELD(std::optional<std::string>, market);
  QV_FIELD(std::optional<std::string>, licenseimg);
  QV_FIELD(std::optional<std::string>, institutionimg);
  QV_FIELD(std::optional<std::string>, agreementimg);
  QV_FIELD(std::optional<std::string>, config);
  QV_FIELD(std::optional<std::string>, companylogos);
  QV_FIELD(base::Json, rolelist);
  QV_FIELD(std::optional<std::string>, MemberName);
  QV_FIELD(std::optional<std::string>, contactmobile);
  QV_FIELD(std::optional<std::string>, contacttel);
  QV_FIELD(std::optional<std::string>, contact400tel);
  QV_FIELD(base::Json, ContactStyle);
  QV_FIELD(std::optional<std::string>, dPicUrl);
  QV_FIELD(std::optional<std::string>, roleids);  // comma-separated: "1", "5", "10", "15"
  QV_FIELD(std::optional<std::string>, qq);
  QV_FIELD(std::optional<std::string>, weixin);
  QV_FIELD(base::Json, trystatus);
  QV_FIELD(base::Json, tryday);
  QV_FIELD(std::optional<std::string>, publishtoolcookie);  // "<name>=<value>"
  QV_FIELD(base::Json, isclue);
  QV_FIELD(base::Json, buyflag);  // 10 adds the wallet to the shop menu
  QV_FIELD(base::Json, ispaydealer);
  QV_FIELD(base::Json, userstate);
  QV_FIELD(base::Json, isgoldshop);
  QV_FIELD(std::uint64_t, roler);
  QV_FIELD(std::optional<std::string>, responsiblePersonMobile, "responsibleperson.mobile");

  // The saved user ("kCacheUserInfoModel" in "Data"); null when nobody is saved or the entry
  // cannot be read.
  static std::shared_ptr<UserInfoModel> loadModel();
  // The saved user's key, as loadModel would give it, without copying the record (every signed
  // request asks); none when nobody is saved or the key is empty.
  static std::optional<std::string> savedUserKey();
  // The saved user's "userid" as a number, likewise without a copy (every favourites statement
  // asks); 0 when nobody is saved.
  static long long savedUserId();
  // Saves `model` as the signed-in user. A model without a user key keeps the saved one's; the
  // model's update time is set, or, when it equals the saved user otherwise, is the saved one's and
  // nothing is written. Then records the current user type and renews the publish-tool cookie.
  // False (and nothing changed but the refresh time) when the entry could not be written.
  static bool saveModel(const std::shared_ptr<UserInfoModel>& model);
  // Removes the saved user and its traces (user type, remembered login, the two cookies); true
  // when one was saved. With nobody saved nothing changes.
  static bool deleteModel();
  // "kConfigUserType" of the user defaults: 0 nobody, 1 dealer, 2 personal, 3 mobile-number.
  static long long currentUserType();
  static void setCurrentUserType(long long type);
  // Moves a user saved by earlier versions ("kCacheUserInfo") to the current entry.
  static void transferToLatestUserInfoModel();

  // The session cookies of the listing platform's web pages (WebDomains::listingSite(), path "/",
  // about a month). The publish-tool cookie comes from the saved record's "<name>=<value>", or
  // else from the pair cached when it was last set.
  static void setPublishtoolcookie();
  static void deletePublishtoolcookie();
  static std::optional<std::pair<std::string, std::string>> cachedPublishtoolcookie();
  static void setUserKeytoCookies();
  static void deleteUserKeyCookies();

  // The ids of `roleids`, split at ","; empty when it has none.
  std::vector<std::string> roleIdList() const;
  // Whether the account may publish cars: its roles hold "1" or "5".
  bool hasRightToReleaseCar() const;
  // 1 for role "1", else 2 for "5", 3 for "10", 4 for "15", else 3; whole ids only.
  unsigned userRoleInAccount() const;

  // ---- Account requests. The success block runs for every answer, whatever its return code.
  using Request = std::shared_ptr<KZHttpRequest>;
  using Success = std::function<void(const Request& request, const TQResponseModel& envelope,
                                     const TQRequestResult& result)>;
  using Failure = std::function<void(const Request& request, const base::Error& error)>;

  // The password travels as the triple DES of its MD5 digest; the user name as given.
  static Request loginWithUserName(const std::string& user, const std::string& password,
                                   Success success, Failure failure);
  // The login with the remembered credentials; without them neither "user" nor "pass" is sent.
  static Request autoLoginSuccess(Success success, Failure failure);
  static Request logoutSuccess(Success success, Failure failure);
  // The dealer's own information, and the member information of the saved user's "userid".
  static Request getUserinfoSuccess(Success success, Failure failure);
  static Request getMemberinfoSuccess(Success success, Failure failure);
  static Request checkDealerInfo(long long checkType, const std::string& value, Success success,
                                 Failure failure);
  static Request registerDealer(const TQRegisterDealerModel& dealer, Success success,
                                Failure failure);
  // Sends exactly `dealerInfo` (and the common parameters).
  static Request updateDealerInfo(const base::Json& dealerInfo, Success success, Failure failure);
};
