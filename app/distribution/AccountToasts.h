#pragma once
// The toasts of the account screens: the loading overlay, a message with the error or success
// icon for 2 seconds, and the usual reading of a failed request (a cancel is silent).

#include <string>

namespace base {
struct Error;
}

namespace account_toasts {

// Touches pass through, or are blocked behind a dimmed screen; a tap on it does nothing.
void showLoading(const std::string& text, bool blocking);
void hide();
void showError(const std::string& text);
void showSuccess(const std::string& text);
// `text`, or `fallback` when it is empty; with neither the overlay only goes.
void showErrorOr(const std::string& text, const std::string& fallback = {});
// -101 hides the overlay; any other error shows its domain, or `fallback` when that is empty.
void showFailure(const base::Error& error, const std::string& fallback = {});

}  // namespace account_toasts
