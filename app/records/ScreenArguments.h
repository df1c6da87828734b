#pragma once
// What a screen hands to a screen of another subsystem that it opens by registered class name:
// the opener creates the screen by name and stores its arguments on it, keys named as the
// receiving screen's properties; the receiving screen reads them when it is opened
// (TQView::takeArguments) or shown. Values travel
// as a dictionary; objects travel by key as well, either held by the opened screen for as long as
// it lives (the car it edits) or held weakly (the delegate that hears its answer).
//
//   auto form = base::ClassRegistry::create("TQSaleCarEditView");    // the opener
//   screen_arguments::set(*form, {{"fromPage", 1}});
//   screen_arguments::setObject(*form, "mCarInfoEdit", car);
//   screen_arguments::setDelegate(*form, "delegate", self());
//
//   screen_arguments::of(*this).value("fromPage", 0);                  // the opened screen
//   auto car = screen_arguments::object<TQCarInfoEditModel>(*this, "mCarInfoEdit");
//   auto delegate = screen_arguments::delegate<TQSaleCarEditViewDelegate>(*this, "delegate");
//
// A lookup of a missing key, of an object of another type or of a delegate that is gone answers
// nullptr. The delegate's type may be a protocol the object adopts beside base::Object.

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/json_fwd.h"
#include "platform/base/object.h"

namespace screen_arguments {

void set(const base::Object& screen, const base::Json& arguments);
// The stored dictionary; an empty object when none was stored.
const base::Json& of(const base::Object& screen);

// Held by the screen until it goes or the key is set again; nullptr removes the key.
void setObject(const base::Object& screen, std::string key, std::shared_ptr<base::Object> object);
// Held weakly; an expired pointer removes the key.
void setDelegate(const base::Object& screen, std::string key, std::weak_ptr<base::Object> delegate);

// What the typed lookups below cast.
std::shared_ptr<base::Object> heldObject(const base::Object& screen, std::string_view key);
std::shared_ptr<base::Object> liveDelegate(const base::Object& screen, std::string_view key);

template <class T>
std::shared_ptr<T> object(const base::Object& screen, std::string_view key) {
  return std::dynamic_pointer_cast<T>(heldObject(screen, key));
}

template <class T>
std::shared_ptr<T> delegate(const base::Object& screen, std::string_view key) {
  return std::dynamic_pointer_cast<T>(liveDelegate(screen, key));
}

}  // namespace screen_arguments
