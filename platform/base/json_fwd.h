#pragma once
// The dynamic value of the whole project (parameter dictionaries, server answers, user
// information): nlohmann's ordered JSON, which keeps insertion order and tells numbers, texts,
// booleans and null apart. Only the forward declaration here, so widely included headers stay
// light; include "platform/base/value.h" where values are read or built.

#include <nlohmann/json_fwd.hpp>

namespace base {
using Json = nlohmann::ordered_json;
}
