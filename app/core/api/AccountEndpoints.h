#pragma once
// The account: registration, password and code login, logout, the signed-in user's record,
// passwords and verification codes, and moving a private user's cars and subscriptions to the
// member account. Passwords go out as the triple DES of their MD5 digest, never in plain text
// (registerClient sends its model's userpwd as the model holds it).

#include "app/core/api/Endpoint.h"

struct TQRegisterClientModel;
struct TQRegisterDealerModel;

namespace api {

// Sets `key` to the triple DES of the password's lowercase MD5 digest; nothing for an absent one.
void putPassword(base::Json& params, std::string_view key, const base::Json& password);
// The registration form's values, in the order the server lists them; absent ones left out.
base::Json dealerRegistrationParams(const TQRegisterDealerModel& dealer);

void userLogin(APIHelper& helper, const base::Json& user, const base::Json& pass);
void clientLogin(APIHelper& helper, const base::Json& name, const base::Json& pass,
                 const base::Json& code);
inline constexpr auto getLoginVerifyCode =
    withKeys(kApi, "/wdx/v1", "/ucenter/createLoginCode.ashx", 2);
// The saved user's key, when the record holds one.
void userLogout(APIHelper& helper);
// The saved user's member id.
void getUserInfo(APIHelper& helper);
void registerDealer(APIHelper& helper, const TQRegisterDealerModel& dealer);
void registerClient(APIHelper& helper, const TQRegisterClientModel& client);
// mobile, nickname and validcodetype 1.
void registerClientSendVerifyCodeByUserName(APIHelper& helper, const base::Json& username,
                                            const base::Json& mobile);
// checktype when not 0, and checkvalue.
void checkDealerInfo(APIHelper& helper, long checktype, const base::Json& checkvalue);
// The two files differ only by letter case, as the server has them.
inline constexpr auto getTheVerificationCode =
    withKeys(kApi, "/public", "/getmobilecode.ashx", 5, "mobile", "type");
inline constexpr auto getVerifyCode =
    withKeys(kApi, "/public", "/GetMobileCode.ashx", 5, "mobile", "type");
inline constexpr auto getConfirmCode =
    withKeys(kApi, "/wdx/v1", "/dealer/FindPwd.ashx", 2, "mobile", "code");
void getResetPwd(APIHelper& helper, const base::Json& password, const base::Json& code,
                 const base::Json& mobile, const base::Json& dealerid);
void updatePasswordWithOld(APIHelper& helper, const base::Json& oldPassword,
                           const base::Json& newPassword);
inline constexpr auto getValidateCodeByMobile =
    withKeys(kApi, "/wdx/v1", "/mobilecar/sendcheckcode.ashx", 7, "mobile");
inline constexpr auto carRetrieveByMobile =
    withKeys(kApi, "/wdx/v1", "/mobilecar/checkcode.ashx", 7, "mobile", "mcode");
inline constexpr auto clientSyncCar =
    withKeys(kApi, "/wdx/v1", "/ucenter/syncartomemberid.ashx", 8);
inline constexpr auto clientSyncSubscription =
    withKeys(kApi, "/wdx/v1", "/ucenter/PersonConcernSync.ashx", 8);

}  // namespace api
