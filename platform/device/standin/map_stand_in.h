#pragma once
// The Linux map package. Its location service follows the simulated device position (the location
// stand-in) and reports it in BD-09; geocoding answers from the city table: a known city gives its
// centre, shifted by a small amount fixed for each address text so that two addresses of one city
// get two places. Hooks make the search fail.

#include <optional>
#include <string>
#include <vector>

#include "platform/device/map.h"

namespace device {

class MapStandIn final : public MapPackage {
 public:
  MapStandIn();
  ~MapStandIn() override;

  // MapPackage
  bool start(const std::string& accessKey) override;
  bool isStarted() const override { return !accessKey_.empty(); }
  std::shared_ptr<MapLocationService> createLocationService() override;
  std::shared_ptr<GeoCodeSearch> createGeoCodeSearch() override;
  void applicationWillEnterBackground() override { notices_.push_back("background"); }
  void applicationDidEnterForeground() override { notices_.push_back("foreground"); }

  // ---- Hooks ----
  // Searches answer `error` (e.g. kMapSearchNetworkError) until cleared.
  void setSearchError(std::optional<int> error) { searchError_ = error; }

  std::string accessKey() const { return accessKey_; }
  // "background" / "foreground", in order.
  const std::vector<std::string>& notices() const { return notices_; }
  // "geo 广州市|天河路1号", "reverse 23.135,113.276" (BD-09, three decimals).
  const std::vector<std::string>& searches() const { return searches_; }

  // For the stand-in's own objects.
  std::optional<int> searchError() const { return searchError_; }
  void recordSearch(std::string search) { searches_.push_back(std::move(search)); }
  void post(std::function<void()> task);

 private:
  std::string accessKey_;
  std::vector<std::string> notices_;
  std::vector<std::string> searches_;
  std::optional<int> searchError_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace device
