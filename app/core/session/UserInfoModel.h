#pragma once
// The signed-in user and the dealer behind the account. Exactly one record is saved while somebody
// is signed in; a saved record with a non-empty user key is what "signed in" means. Every load
// gives a new object, equal to what reading storage gives: the last read is kept in memory while
// the file and this process's file changes show nothing new. Changes are kept only through
// saveModel().

#include <memory>
#include <optional>
#include <string>

#include "platform/base/model.h"

struct UserInfoModel : base::Model {
  QV_MODEL(UserInfoModel, base::Model)
  QV_FIELD(base::Json, userid);  // member id; a number as the server sends it, null when none
  QV_FIELD(std::optional<std::string>, username);
  QV_FIELD(std::optional<std::string>, userkey);  // session token that signed requests carry
  QV_FIELD(std::optional<std::string>, mobile);
  QV_FIELD(std::optional<std::string>, updatetime);  // local time of the last save, "MM-dd HH:mm"
  QV_FIELD(base::Json, carnotpassed);
  QV_FIELD(base::Json, carsaleing);
  QV_FIELD(base::Json, type);  // 1 dealer, 2 personal user-centre, 3 mobile-number account
  QV_FIELD(base::Json, carinvalid);
  QV_FIELD(base::Json, carsaled);
  QV_FIELD(base::Json, carchecking);
  QV_FIELD(base::Json, dealerid);
  QV_FIELD(std::optional<std::string>, islogin);  // "0" while the first password must be changed
  QV_FIELD(base::Json, kindid);
  QV_FIELD(std::optional<std::string>, cname);
  QV_FIELD(std::optional<std::string>, roleids);

  // The saved user ("kCacheUserInfoModel" in "Data"); null when nobody is saved or the entry
  // cannot be read.
  static std::shared_ptr<UserInfoModel> loadModel();
  // Saves `model` as the signed-in user. A model without a user key keeps the saved one's; the
  // model's update time is set. Also records the refresh time and the current user type.
  static bool saveModel(const std::shared_ptr<UserInfoModel>& model);
  // Removes the saved user and its traces (user type, remembered login); true when one was saved.
  static bool deleteModel();
  // "kConfigUserType" of the user defaults: 0 nobody, 1 dealer, 2 personal, 3 mobile-number.
  static long long currentUserType();
  static void setCurrentUserType(long long type);
  // Moves a user saved by earlier versions ("kCacheUserInfo") to the current entry.
  static void transferToLatestUserInfoModel();
};
