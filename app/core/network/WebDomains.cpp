/*
 * Keeps two configurable site domains in one process-wide record and answers host and cookie
 * questions from them. Getters and setters share two helpers that take the field as a member
 * pointer and hold the record's mutex while they touch it. An unset field is answered with the
 * sandbox server's host as it is at the time of the call.
 */
#include "app/core/network/WebDomains.h"

#include <arpa/inet.h>

#include <mutex>
#include <optional>

#include "app/core/network/APIServers.h"
#include "platform/net/url.h"

namespace {

struct DomainConfiguration {
  std::mutex mutex;
  std::optional<std::string> listingSite;
  std::optional<std::string> parentGroupSite;
};

DomainConfiguration& domainConfiguration() {
  static DomainConfiguration shared;
  return shared;
}

std::string sandboxHost() {
  auto parts = net::parseUrl(APIServers::sandboxServer());
  return parts ? parts->host : std::string();
}

std::string configured(std::optional<std::string> DomainConfiguration::*site) {
  auto& config = domainConfiguration();
  std::lock_guard lock(config.mutex);
  const auto& value = config.*site;
  // Unset differs from set to an empty text: the empty text is returned as it is, without falling
  // back to the sandbox host.
  return value ? *value : sandboxHost();
}

void configure(std::optional<std::string> DomainConfiguration::*site, std::string domain) {
  auto& config = domainConfiguration();
  std::lock_guard lock(config.mutex);
  config.*site = std::move(domain);
}

bool isAddress(const std::string& host) {
  // Sized for the larger result: inet_pton writes 4 bytes for AF_INET and 16 for AF_INET6.
  unsigned char buffer[sizeof(in6_addr)];
  return inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
         inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

}  // namespace

std::string WebDomains::listingSite() { return configured(&DomainConfiguration::listingSite); }

std::string WebDomains::parentGroupSite() {
  return configured(&DomainConfiguration::parentGroupSite);
}

void WebDomains::setListingSite(std::string domain) {
  configure(&DomainConfiguration::listingSite, std::move(domain));
}

void WebDomains::setParentGroupSite(std::string domain) {
  configure(&DomainConfiguration::parentGroupSite, std::move(domain));
}

void WebDomains::reset() {
  auto& config = domainConfiguration();
  std::lock_guard lock(config.mutex);
  config.listingSite.reset();
  config.parentGroupSite.reset();
}

bool WebDomains::isPlatformHost(std::string_view host) {
  if (host.empty()) return false;
  for (const auto& site : {listingSite(), parentGroupSite()}) {
    // A site can be empty, for instance when the sandbox URL does not parse; it is skipped and so
    // matches no host.
    if (!site.empty() && net::hostMatchesDomain(host, site)) return true;
  }
  return false;
}

std::string WebDomains::cookieDomain(std::string_view site) {
  // Leading dots go first, so "example.com" and ".example.com" both give ".example.com"; an empty
  // site stays empty instead of becoming a lone dot.
  std::string host(site);
  while (!host.empty() && host.front() == '.') host.erase(host.begin());
  if (host.empty() || isAddress(host)) return host;
  return "." + host;
}
