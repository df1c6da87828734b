#pragma once
// How a sale-car form ends a submit, shared by the full form and the edit form: the draft box's two
// rules, the statistics of a published or refused new car, the look-up of the dealer's accounts on
// outside sites and the page it leads to.
//
//   publish_outcome::removeDraft(*car);                    // after any successful submit
//   publish_outcome::keepDraft(car);                       // "保存到未填完"
//   publish_outcome::sendPublished(*car, *saved, purposes, colours);
//   auto accounts = publish_outcome::namedAccounts(answer);  // empty: the publish-succeeded page

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"

struct TQCarInfoEditModel;
class UserInfoModel;

namespace publish_outcome {

// Rule 1: the car (by `carid`) leaves the draft box; a box left empty is cleared.
void removeDraft(const TQCarInfoEditModel& car);
// Rule 2: the car goes to the front of the draft box, replacing its older entry.
void keepDraft(const std::shared_ptr<TQCarInfoEditModel>& car);

// The city the device was located in, for refusal reports; the shell supplies it.
using LocatedCity = std::function<std::optional<std::string>()>;
void setLocatedCity(LocatedCity city);

// "addCarErr": the server refused a new car with `message`.
void sendRefused(const std::string& message);
// "addCarDoneShop"'s attributes of the car as the form had it; `savedColourId` is the colour of the
// car the server returned.
base::Json carAttributes(const TQCarInfoEditModel& car, const base::Json& carPurposes,
                         const base::Json& colourNames, const base::Json& savedColourId);
base::Json dealerAttributes(const TQCarInfoEditModel& car, const UserInfoModel& user);
// "addCarPhotoCount", "addCarDoneShop" and "addCarDoneDes" of a published new car.
void sendPublished(const TQCarInfoEditModel& car, const base::Json& savedColourId,
                   const base::Json& carPurposes, const base::Json& colourNames);

// The address of the dealer's outside-site accounts on the dealer-tool host.
std::string accountsUrl(const base::Json& dealerId);
// The accounts of a look-up answer that carry a name (an absent name counts as none); empty for
// any answer that is not an array.
base::Json namedAccounts(const base::Json& answer);

}  // namespace publish_outcome
