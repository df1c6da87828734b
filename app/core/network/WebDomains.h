#pragma once
// The domains of the web sites whose pages the application treats as its own: the listing
// platform's site and its parent group's site. Their cookies (the web pages' "isFromApp", the
// signed-in user's session cookies) go to these domains. Configuration; both default to the
// sandbox server's host. Safe from any thread.

#include <string>
#include <string_view>

class WebDomains {
 public:
  static std::string listingSite();
  static std::string parentGroupSite();
  static void setListingSite(std::string domain);
  static void setParentGroupSite(std::string domain);
  // Both back to the sandbox server's host.
  static void reset();

  // Whether `host` is one of the two sites or a host under one of them.
  static bool isPlatformHost(std::string_view host);

  // The cookie domain that reaches every host of `site`: a domain name with a leading dot, an
  // address (127.0.0.1, ::1) as it is, since an address has no hosts under it.
  static std::string cookieDomain(std::string_view site);
};
