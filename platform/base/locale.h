#pragma once
// The device's language and region as an ICU/CLDR identifier ("zh_CN"). Date formatters and
// calendars made without an explicit locale take it when they are made. Safe on any thread.

#include <string>

namespace base {

// The application is made for Chinese devices, so zh_CN unless set otherwise.
inline constexpr const char* kDefaultLocale = "zh_CN";

std::string currentLocale();
// Tests and the device layer set it; an empty identifier restores the default.
void setCurrentLocale(std::string identifier);

}  // namespace base
