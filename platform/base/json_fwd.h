#pragma once
// The dynamic value of the whole project (parameter dictionaries, server answers, user
// information): nlohmann's JSON with objects that keep insertion order and find members by hash,
// telling numbers, texts, booleans and null apart. Only the declarations here, so widely
// included headers stay light; include "platform/base/value.h" where values are read or built.

#include <nlohmann/json_fwd.hpp>

#include "platform/base/json_object_map.h"

namespace base {
using Json = nlohmann::basic_json<JsonObjectMap>;
}  // namespace base
