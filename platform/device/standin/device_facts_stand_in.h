#pragma once
// The device facts of the sandbox: each one read from Linux until a test or the simulator sets a
// fixed value for it.

#include <mutex>
#include <optional>

#include "platform/device/device_facts.h"

namespace device {

class DeviceFactsStandIn final : public DeviceFacts {
 public:
  double uptime() const override;
  std::vector<InterfaceAddress> addresses() const override;
  MemoryFacts memory() const override;
  std::uint64_t residentBytes() const override;

  void setUptime(double seconds);
  void setAddresses(std::vector<InterfaceAddress> addresses);
  void setMemory(MemoryFacts memory);
  void setResidentBytes(std::uint64_t bytes);

 private:
  template <typename T, typename Read>
  T valueOr(const std::optional<T>& fixed, Read read) const {
    {
      std::lock_guard lock(mutex_);
      if (fixed) return *fixed;
    }
    return read();
  }

  LinuxDeviceFacts linux_;
  mutable std::mutex mutex_;
  std::optional<double> uptime_;
  std::optional<std::vector<InterfaceAddress>> addresses_;
  std::optional<MemoryFacts> memory_;
  std::optional<std::uint64_t> residentBytes_;
};

}  // namespace device
