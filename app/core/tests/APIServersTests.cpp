/*
 * Points the static server table at one local sandbox, checks the address each listed role
 * resolves to, then overrides one role and the probe list and undoes both with a reset. The
 * settings outlive a call, so the test resets first, to start from defaults, and again before its
 * last two checks.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/core/network/APIServers.h"

namespace {

// Outside sites on host names of their own at the sandbox's port; the rest on the sandbox itself.
TEST(APIServersDefaults, OutsideSitesHaveHostNamesOfTheirOwnOnTheSandbox) {
  APIServers::reset();
  // The trailing slash is dropped from every address built from this one, and the port is carried
  // over to the named hosts.
  APIServers::useSandbox("http://127.0.0.1:40123/");
  const std::pair<APIServers::Role, const char*> cases[] = {
      {APIServers::kApi, "http://127.0.0.1:40123"},
      {APIServers::kWebPages, "http://127.0.0.1:40123"},
      {APIServers::kDownload, "http://127.0.0.1:40123"},
      {APIServers::kSite6Login, "http://login.site6.localhost:40123"},
      {APIServers::kSite6BackOffice, "http://dealer.site6.localhost:40123"},
      {APIServers::kSite1Publishing, "http://dealer.site1.localhost:40123"},
      {APIServers::kSite7Passport, "http://passport.site7.localhost:40123"},
      {APIServers::kSite3Passport, "http://passport.site3.localhost:40123"},
      {APIServers::kShareRedirect, "http://share.localhost:40123"},
  };
  for (const auto& [role, address] : cases) EXPECT_EQ(APIServers::address(role), address) << role;
  APIServers::setAddress(APIServers::kSite6Login, "https://login.example.test/");
  EXPECT_EQ(APIServers::address(APIServers::kSite6Login), "https://login.example.test");

  const auto probes = APIServers::probeHosts();
  ASSERT_EQ(probes.size(), 11u);
  EXPECT_EQ(probes[6], "127.0.0.1") << "the application API server's host";
  EXPECT_EQ(std::set<std::string>(probes.begin(), probes.end()).size(), 10u)
      << "the two API servers are one sandbox";
  APIServers::setProbeHosts({"a.test"});
  EXPECT_EQ(APIServers::probeHosts(), std::vector<std::string>{"a.test"});

  APIServers::reset();
  // After the reset the port is read back: rfind skips the colon after the scheme and finds the
  // last one.
  EXPECT_EQ(APIServers::address(APIServers::kSite6Login),
            "http://login.site6.localhost:" +
                APIServers::sandboxServer().substr(APIServers::sandboxServer().rfind(':') + 1));
  EXPECT_EQ(APIServers::probeHosts().size(), 11u);
}

}  // namespace
