#pragma once
// Copying a dictionary onto a record's own fields by name, as a page or a link hands a record over.

#include "platform/base/json_fwd.h"

namespace base {
class Model;
}

// Copies the dictionary's values onto the fields `instance`'s own class declares (inherited
// fields are left alone): null skipped; a dictionary fills a nested record; an array is set as
// it is; an optional number field takes a number, or a text that reads whole as a number (other
// text clears it); other fields take the value leniently. Always true.
bool reflectDataFromOtherObject(const base::Json& dictionary, base::Model& instance);
