#pragma once
// Fills the configuration access from the shipped files for as long as it lives, as the shell's
// provider would on a first start; the slots are restored afterwards so that tests stay
// independent.
//
//   ShippedConfig config;

#include <utility>

#include "app/core/util/ConfigValues.h"

class ShippedConfig {
 public:
  ShippedConfig() : saved_(std::exchange(ConfigValues::slots(), ConfigValues::shippedSlots())) {}
  ~ShippedConfig() { ConfigValues::slots() = std::move(saved_); }
  ShippedConfig(const ShippedConfig&) = delete;
  ShippedConfig& operator=(const ShippedConfig&) = delete;

 private:
  ConfigValues::Slots saved_;
};
