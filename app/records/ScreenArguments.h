#pragma once
// What a screen hands to a screen of another subsystem that it opens by registered class name:
// the opener creates the screen by name, stores the arguments on it (a dictionary, keys named as
// the receiving screen's properties), and the receiving screen reads them when it is shown.
//
//   screen_arguments::set(*screen, {{"promiseType", 2}});      // the opener
//   screen_arguments::of(*this).value("promiseType", 3);      // the screen

#include "platform/base/json_fwd.h"
#include "platform/base/object.h"

namespace screen_arguments {

void set(const base::Object& screen, const base::Json& arguments);
// The stored dictionary; an empty object when none was stored.
const base::Json& of(const base::Object& screen);

}  // namespace screen_arguments
