#pragma once
// The cache of loaded pages and their resources that web views share.

namespace web {

class URLCache {
 public:
  // Drops every cached answer, so that the next load asks the servers again. Applies to loads
  // started after the call.
  static void removeAllCachedResponses();
};

}  // namespace web
