#pragma once
// Values kept with an object by key: the state that extensions of a class add to its objects
// without a field of their own (a control's handler table, an image view's address). Keys are
// the addresses of static variables, one per kind of value, so two extensions never meet by
// accident. The object must be owned by a std::shared_ptr.
//
//   static const char kImageURLKey = 0;
//   base::setAssociatedValue(view, &kImageURLKey, std::string(url));
//   if (auto* url = base::associatedValue<std::string>(view, &kImageURLKey)) ...
//
// A value held weakly is a std::weak_ptr stored as the value. The values go when their object
// does: at once for views (their destructor releases them), for other objects at the latest
// with the next use of any object's values.

#include <any>
#include <utility>

#include "platform/base/object.h"

namespace base {

using AssociationKey = const void*;

// Stores `value` under `key`, releasing what was there; an empty value removes the key.
void setAssociatedValue(const Object& object, AssociationKey key, std::any value);
// The value under `key`; nullptr when there is none. Valid until the key's value changes.
std::any* associatedAny(const Object& object, AssociationKey key);
// Releases every value of the object now (called as it goes).
void removeAssociatedValues(const Object* object);

// The value under `key` when it is a T; nullptr when absent or of another type.
template <typename T>
T* associatedValue(const Object& object, AssociationKey key) {
  return std::any_cast<T>(associatedAny(object, key));
}

// The value under `key`, made with T's default constructor on first use.
template <typename T>
T& associatedValueOrNew(const Object& object, AssociationKey key) {
  if (T* value = associatedValue<T>(object, key)) return *value;
  setAssociatedValue(object, key, T{});
  return *associatedValue<T>(object, key);
}

}  // namespace base
