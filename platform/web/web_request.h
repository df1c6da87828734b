#pragma once
// What a web view hands its delegate about a navigation: the request, the top-level document it
// belongs to, and what started it.

#include <string>

#include "platform/net/http.h"

namespace web {

// A request as a web view loads it: net::Request plus the address of the top-level document the
// load belongs to (the request's own address for a top-level load, the page's for a frame).
struct Request : net::Request {
  Request() = default;
  Request(net::Request request, std::string mainDocumentUrl = {})
      : net::Request(std::move(request)), mainDocumentUrl(std::move(mainDocumentUrl)) {}

  std::string mainDocumentUrl;
};

// What started a navigation; the values are the phone's.
enum class NavigationType {
  LinkClicked = 0,
  FormSubmitted = 1,
  BackForward = 2,
  Reload = 3,
  FormResubmitted = 4,
  Other = 5,
};

}  // namespace web
