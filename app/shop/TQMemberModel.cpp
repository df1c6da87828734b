/*
 * Sends the add, delete and list requests for a dealer's members and turns a list answer into
 * member models. The three requests go through sendToSaleman, which builds the address, passes the
 * parameters through signNeedOptionParams and starts the request. The answer reaches the caller's
 * blocks; for a list the caller then passes the envelope to membersOf.
 */
#include "app/shop/TQMemberModel.h"

#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"

QV_DEFINE_MODEL(TQMemberModel)
QV_DEFINE_MODEL(TQMemberListModel)

namespace {

// `Receiver` picks the model class the request is made for; `file` is the last part of the path.
template <base::Record Receiver>
TQBaseModel::Request sendToSaleman(const char* file, long method, const base::Json& params,
                          TQBaseModel::Success success, TQBaseModel::Failure failure) {
  return TQBaseModel::requestWithUrl<Receiver>(
      TQAPIHelper::urlWithHost(APIServers::apiHost(), "/n/qvn/v1/saleman/", file),
      TQAPIHelper::signNeedOptionParams(params), method, std::move(success), std::move(failure));
}

}  // namespace

TQBaseModel::Request TQMemberModel::addMember(const base::Json& params, Success success,
                                              Failure failure) {
  return sendToSaleman<TQMemberModel>("AddMember.ashx", KZHttpRequest::kMethodPost,
                             params.is_object() ? params : base::Json::object(),
                             std::move(success), std::move(failure));
}

TQBaseModel::Request TQMemberModel::deleteMemeber(const base::Json& memberid, Success success,
                                                  Failure failure) {
  return sendToSaleman<TQMemberModel>("DeleteMemberInfo.ashx", KZHttpRequest::kMethodPost,
                             {{"memberid", memberid}}, std::move(success), std::move(failure));
}

TQBaseModel::Request TQMemberListModel::getMemberListSuccess(Success success, Failure failure) {
  return sendToSaleman<TQMemberListModel>("GetMemberList.ashx", KZHttpRequest::kMethodGet,
                                 base::Json::object(), std::move(success), std::move(failure));
}

std::vector<std::shared_ptr<TQMemberModel>> TQMemberListModel::membersOf(
    const TQResponseModel& envelope) {
  std::vector<std::shared_ptr<TQMemberModel>> members;
  if (!envelope.result.is_array()) return members;
  for (const auto& entry : envelope.result) {
    // Entries that are not objects are skipped, so the result can be shorter than the array:
    // [{...}, null, {...}] gives two members.
    if (!entry.is_object()) continue;
    auto member = std::make_shared<TQMemberModel>();
    member->mapJson(entry);
    members.push_back(std::move(member));
  }
  return members;
}
