#pragma once
// Device registration, push, start-up and online-configuration endpoints, and the few catalogue
// operations that send nothing.

#include <string>

#include "app/core/api/Endpoint.h"
#include "app/core/network/BaseModel.h"
#include "platform/base/model.h"

namespace api {

// The push token for the collection server: sn the device identifier, t the token, p "1", a "3".
void submitToken(APIHelper& helper, const base::Json& token);
// Registers the device; the answer's result carries "deviceid". Also sends the stored push token
// (when not empty), the device's model name, its system version and the application's name.
void registDeviceWithPid(APIHelper& helper, const base::Json& pid, const base::Json& cid);
inline constexpr auto registPush = withKeys(kApi, "/wdx/v1", "/Push/regPush.ashx", 7);
inline constexpr auto logoutPush = withKeys(kApi, "/wdx/v1", "/Push/UnRegPush.ashx", 5);
// Turns a push type on (state 10) or off (20); the quiet window's ends when not zero.
void setPushTime(APIHelper& helper, bool on, const base::Json& pushType, long starttime,
                 long endtime);
// The build version and channel (the transport writes its own "appversion" over the first).
void getUpdateInitialize(APIHelper& helper);
// The start-up advertisement, synchronously: blocks the calling thread until the answer is in.
BaseModel getAdScreenData(APIHelper& helper);
inline constexpr auto getNewCars =
    withKeys(kPublicSite, "/phone/v34", "/product/getnewcars.ashx", 0, "lastproductid");
// Hot brands of the current area's province.
void getHotBrands(APIHelper& helper);
// The tools buttons of the current area and the screen's width in pixels.
void getTQToolsButtonConfig(APIHelper& helper);
// A GET of the bare address.
void downloadImage(APIHelper& helper, const std::string& address);

// These three send nothing and never call the finish block.
void getRecommeCount(APIHelper& helper, const base::Json& argument);
void getDynamicWebDomain(APIHelper& helper);
void getHotSearchWithKeyword(APIHelper& helper, const base::Json& keyword);

// The fields the object's own class declares (not its superclasses'), each that has a value.
base::Json convertObjectToDic(const base::Model& object);

}  // namespace api
