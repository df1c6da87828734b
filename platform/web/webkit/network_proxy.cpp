#include "platform/web/network_proxy.h"

#include "platform/web/webkit/engine.h"

namespace web {

void setNetworkProxy(std::string proxyUrl, std::vector<std::string> directHosts) {
  // The engine starts here rather than with the first page, so the setting is in place before
  // any page connects.
  if (!engine::start()) return;
  WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(engine::context());
  if (proxyUrl.empty()) {
    webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_NO_PROXY,
                                                           nullptr);
    return;
  }
  std::vector<const char*> ignore;
  for (const auto& host : directHosts) ignore.push_back(host.c_str());
  ignore.push_back(nullptr);
  WebKitNetworkProxySettings* settings =
      webkit_network_proxy_settings_new(proxyUrl.c_str(), ignore.data());
  webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_CUSTOM,
                                                         settings);
  webkit_network_proxy_settings_free(settings);
}

}  // namespace web
