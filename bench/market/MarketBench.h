#pragma once
// What the market's screen benchmarks share: the shipped filter definition in the configuration,
// cars and search answers as the server sends them, and the server on loopback serving the public
// site with the network reachable.

#include <string>
#include <utility>

#include "app/core/network/APIServers.h"
#include "app/core/util/ConfigValues.h"
#include "platform/base/value.h"
#include "platform/net/reachability.h"
#include "tests/support/net/test_server.h"

namespace marketbench {

inline constexpr const char* kSearchPath = "/wdx/v1/cars/search.ashx";

// The shipped definition, as the shell's provider holds it on a first start.
class ShippedDefinition {
 public:
  ShippedDefinition()
      : saved_(std::exchange(ConfigValues::slots(), ConfigValues::shippedSlots())) {}
  ~ShippedDefinition() { ConfigValues::slots() = std::move(saved_); }

 private:
  ConfigValues::Slots saved_;
};

// A search answer's car `id`, of its own model version, alternately from a dealer and a person.
inline base::Json carJson(int id) {
  return {{"carid", id},         {"carname", "奥迪 A4L 2015款 30 TFSI"},
          {"specid", 1000 + id}, {"price", "12.50"},
          {"mileage", "3.20"},   {"registrationdate", "2015"},
          {"pdate", "今天"},     {"sourceid", id % 2 ? 1 : 2}};
}

// The first of five pages of 120 cars, holding `cars`.
inline std::string pageJson(const base::Json& cars) {
  return base::dumpJson({{"returncode", 0},
                         {"message", ""},
                         {"result", {{"rowcount", 120}, {"pagecount", 5}, {"carlist", cars}}}});
}

// Unrecorded, since rounds would pile requests up; the addresses are reset when it goes.
struct PublicSiteServer {
  qvtest::TestServer server;

  PublicSiteServer() {
    server.setRecording(false);
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    APIServers::setAddress(APIServers::kPublicSite, server.baseUrl());
  }
  ~PublicSiteServer() { APIServers::reset(); }
};

}  // namespace marketbench
