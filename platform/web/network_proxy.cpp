/*
 * Passes the proxy settings on to PageHost, sparing callers its header.
 */
#include "platform/web/network_proxy.h"

#include "platform/web/page_host.h"

namespace web {

void setNetworkProxy(std::string proxyUrl, std::vector<std::string> directHosts) {
  PageHost::setNetworkProxy(std::move(proxyUrl), std::move(directHosts));
}

}  // namespace web
