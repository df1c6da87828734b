#pragma once
// Small helpers that nearly every screen calls, as class operations.

#include <string>

class OMG {
 public:
  // The device identifier (KZAppUDID), read once and then served from this class's cache.
  static std::string halvid();
};
