#pragma once
// Views hold their delegates and data sources weakly, so one that nobody else holds is gone the
// moment its setter returns and the view silently shows nothing. Debug builds report it at once.
//
// Setters take the delegate by value: a caller that keeps its own reference passes a copy (two
// holders), while a temporary or a moved-from reference arrives as the only holder.

#include <functional>
#include <memory>
#include <string>

namespace ui {

// Receives the report's message; the default writes it to stderr and aborts.
using UnheldDelegateHandler = std::function<void(const std::string& message)>;
// Installs `handler` (an empty one restores the default) and returns the one it replaces.
UnheldDelegateHandler setUnheldDelegateHandler(UnheldDelegateHandler handler);
void reportUnheldDelegate(const char* setter);

// `setter` names the operation in the report ("TableView::setDataSource").
template <typename T>
void checkDelegateHeld([[maybe_unused]] const std::shared_ptr<T>& delegate,
                       [[maybe_unused]] const char* setter) {
#ifndef NDEBUG
  if (delegate && delegate.use_count() == 1) reportUnheldDelegate(setter);
#endif
}

}  // namespace ui
