/*
 * Answers each device fact with its fixed value once one is set, and with a Linux reading until
 * then. Getters and setters share one mutex, but valueOr releases it before reading Linux, so a
 * slow reading does not hold up a setter.
 */
#include "platform/device/standin/device_facts_stand_in.h"

namespace device {

// The reading is passed as a lambda so that Linux is asked only when no value is fixed.
double DeviceFactsStandIn::uptime() const {
  return valueOr(uptime_, [this] { return linux_.uptime(); });
}
std::vector<InterfaceAddress> DeviceFactsStandIn::addresses() const {
  return valueOr(addresses_, [this] { return linux_.addresses(); });
}
MemoryFacts DeviceFactsStandIn::memory() const {
  return valueOr(memory_, [this] { return linux_.memory(); });
}
std::uint64_t DeviceFactsStandIn::residentBytes() const {
  return valueOr(residentBytes_, [this] { return linux_.residentBytes(); });
}

void DeviceFactsStandIn::setUptime(double seconds) {
  std::lock_guard lock(mutex_);
  uptime_ = seconds;
}
void DeviceFactsStandIn::setAddresses(std::vector<InterfaceAddress> addresses) {
  std::lock_guard lock(mutex_);
  addresses_ = std::move(addresses);
}
void DeviceFactsStandIn::setMemory(MemoryFacts memory) {
  std::lock_guard lock(mutex_);
  memory_ = memory;
}
void DeviceFactsStandIn::setResidentBytes(std::uint64_t bytes) {
  std::lock_guard lock(mutex_);
  residentBytes_ = bytes;
}

}  // namespace device
