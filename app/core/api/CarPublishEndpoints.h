#pragma once
// Publishing a car and saving the changes of a published one: the sale-car model as form
// parameters, the wire format of a car.

#include "app/core/api/Endpoint.h"

struct TQCarInfoEditModel;

namespace api {

// A car never published (negative id) goes out as carid 0; missing drivingpermit, registration
// and invoice go out as 1; transfercount and configs are sent.
void releaseCarWithCarInfoEditModel(APIHelper& helper, const TQCarInfoEditModel& car);
// The id as held, the three papers only when present, no transfercount or configs; code 8 for a
// mobile-number account (user type 3), else 5.
void editCarWithCarInfoEditModel(APIHelper& helper, const TQCarInfoEditModel& car);

// The code of requests that change a car: 8 while a mobile-number account (user type 3) is
// signed in, else 5.
int carChangeMethod();

}  // namespace api
