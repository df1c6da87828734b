#pragma once
// An object that watches fields of records (setKVOWithModel of OMG and KZCore): told of every
// observed write of a watched field with the field's old and new value in dictionary form.

#include <string_view>

#include "platform/base/json_fwd.h"

namespace base {
class Model;
}

class KeyValueObserver {
 public:
  virtual ~KeyValueObserver() = default;
  virtual void observeValueForKeyPath(std::string_view keyPath, base::Model& object,
                                      const base::Json& oldValue, const base::Json& newValue) = 0;
};
