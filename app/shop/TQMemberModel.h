#pragma once
// A staff member of the dealer: a login of its own (its mobile number, activated by a text message
// the server sends there), its roles and the contact data customers see. The list, add and delete
// go through the class-based path; the update and the activation message through the per-request
// client (api::updateMember, api::getActiveUserPwd).
//
//   TQMemberListModel::getMemberListSuccess(
//       [](auto&, const TQResponseModel& envelope, auto&) {
//         if (envelope.returncode == 0) show(TQMemberListModel::membersOf(envelope));
//       }, failure);

#include <optional>
#include <string>
#include <vector>

#include "app/core/network/TQBaseModel.h"

struct TQMemberModel : TQBaseModel {
  QV_MODEL(TQMemberModel, TQBaseModel)

  // Role codes of `roleids` (the requests' "Jobs").
  static constexpr long long kRoleClerk = 5;
  static constexpr long long kRoleSales = 10;
  static constexpr long long kRoleAppraiser = 15;

  QV_FIELD(std::optional<long long>, memberid);
  QV_FIELD(std::optional<std::string>, mname);
  QV_FIELD(std::optional<std::string>, mmobile);  // the login mobile, which gets the activation
  QV_FIELD(std::optional<long long>, isactivation);  // 1 activated
  QV_FIELD(std::optional<std::string>, name);
  QV_FIELD(std::optional<std::string>, contact400tel);
  QV_FIELD(std::optional<std::string>, contactmobile);
  QV_FIELD(std::optional<std::string>, contacttel);
  // Which number customers see: "0" contactmobile, "5" contacttel, "10" contact400tel.
  QV_FIELD(std::optional<std::string>, contactstyle);
  QV_FIELD(std::optional<std::string>, qq);
  QV_FIELD(std::optional<std::string>, weixin);
  QV_FIELD(std::optional<std::string>, photourl);
  QV_FIELD(std::vector<long long>, roleids);
  QV_FIELD(std::optional<std::string>, photoshorturl);  // the portrait upload's "img"

  // AddMember with the caller's parameters, and DeleteMemberInfo of `memberid`.
  static Request addMember(const base::Json& params, Success success, Failure failure);
  static Request deleteMemeber(const base::Json& memberid, Success success, Failure failure);
};

struct TQMemberListModel : TQBaseModel {
  QV_MODEL(TQMemberListModel, TQBaseModel)

  // The signed-in dealer's members.
  static Request getMemberListSuccess(Success success, Failure failure);
  // The members of a list answer's "result", in its order; none when it is no array.
  static std::vector<std::shared_ptr<TQMemberModel>> membersOf(const TQResponseModel& envelope);
};
