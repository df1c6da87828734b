#pragma once
// What the full form and the edit form check alike before they send a car, and how both keep
// their comment: the messages of the VIN, peer-trade and comment steps, whether the car names a
// model, the refusal toast and the red of a missing row's title, the comment's length limit.
//
//   if (auto refusal = sale_car_check::vinRefusal(car, sale_car_check::isAgency())) {
//     sale_car_check::showRefusal(*refusal);
//     return;
//   }

#include <cstddef>
#include <optional>
#include <string>

#include "platform/ui/color.h"

struct TQCarInfoEditModel;
namespace ui {
class TextView;
}

namespace sale_car_check {

inline constexpr std::size_t kShortestComment = 15;
inline constexpr std::size_t kCommentLimit = 1000;
inline constexpr const char* kFailedMessage =
    "可能是网络或服务器原因导致发车不成功，请随时关注你的车辆信息";
// A submit answered with nothing.
inline constexpr const char* kNoAnswerMessage = "服务器连接失败，请稍后重试";

// The title of a row the check finds missing.
ui::Color missingColour();
// The refusal toast: the message with the error icon for 2 seconds.
void showRefusal(const std::string& message);

bool filled(const std::optional<std::string>& text);
// The signed-in user's company is an agency (company type 5), which must give the VIN and the
// driving licence.
bool isAgency();
// A model entered by hand (name, displacement, gearbox) or picked from the catalogue (brand,
// series, model version).
bool hasModel(const TQCarInfoEditModel& car);
// "请填写vin码" for an agency without a 17-character VIN; "VIN码不能全部为数字或英文" for a
// 17-character VIN that lacks letters or digits.
std::optional<std::string> vinRefusal(const TQCarInfoEditModel& car, bool agency);
// With peer trade allowed: the price, the wholesale price and the wholesale price below the
// price.
std::optional<std::string> peerTradeRefusal(const TQCarInfoEditModel& car);
// None, or fewer than 15 characters.
std::optional<std::string> commentRefusal(const std::optional<std::string>& comment);

// Cuts the comment to its 1000 characters, but never while a composition is still choosing its
// characters; answers the text the view keeps.
std::string limitComment(ui::TextView& comment);
// The edit form's counter: the characters still free, below 0 while a composition runs over.
std::string commentCharactersLeft(const std::string& text);
// The comment as it is kept once the dealer leaves it: without HTML tags (the view shows that
// too); none when it is empty.
std::optional<std::string> trimComment(ui::TextView& comment);

}  // namespace sale_car_check
