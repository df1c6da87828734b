#pragma once
// How a sale-car form ends a submit, shared by the full form and the edit form: the draft box's two
// rules, the statistics of a published or refused new car, the look-up of the dealer's accounts on
// outside sites and the page it leads to.
//
//   publish_outcome::removeDraft(*car);                    // after any successful submit
//   publish_outcome::keepDraft(car);                       // "保存到未填完"
//   publish_outcome::sendPublished(*car, *saved, purposes, colours);
//   request_ = publish_outcome::lookUpAccounts([weak](const base::Json& answer) {
//     if (auto form = weak.lock()) form->getHelperData(answer);
//   });
//   auto page = publish_outcome::nextPage(answer, frame, car, carid, isBusiness);

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/network/BaseModel.h"
#include "platform/base/error.h"
#include "platform/base/json_fwd.h"
#include "platform/base/value_types.h"
#include "platform/ui/geometry.h"

struct TQCarInfoEditModel;
class TQView;
struct UserInfoModel;

namespace publish_outcome {

// The envelope of a submit the server took (return code 0); none when it failed, which is then
// shown: the blocking overlay goes, a new car gets the failure alert (`showFailed` with its
// message; a refusal is also counted), another car the message in a toast.
std::optional<BaseModel> acceptedAnswer(const std::optional<base::Error>& error,
                                        const base::Bytes& data, bool newCar,
                                        const std::function<void(const std::string&)>& showFailed);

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
// Asks the dealer-tool host for the signed-in dealer's outside-site accounts; `done` hears the
// answer, or null when the request failed, on the main loop while the returned request is kept.
std::shared_ptr<void> lookUpAccounts(std::function<void(const base::Json& answer)> done);
// The page a published new car leads to, framed and given its values: the extra-information form
// with the named accounts of `answer`, else the publish-succeeded page; null when neither page is
// registered. The caller hands on its `preView` and opens it.
std::shared_ptr<TQView> nextPage(const base::Json& answer, const ui::Rect& frame,
                                 const std::shared_ptr<TQCarInfoEditModel>& car,
                                 const std::optional<std::string>& carid, bool isBusiness);

}  // namespace publish_outcome
