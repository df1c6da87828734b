#pragma once
// An address of the application's own scheme: "tesmarin://<routing host>/<function>?param=<JSON>".
// Pushes, shortcuts, links of other applications and of our web pages all travel in this form;
// the router reads the function and the JSON of "param".

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQUrlSchemeModel : base::Model {
  QV_MODEL(TQUrlSchemeModel, base::Model)
  static constexpr const char* kScheme = "tesmarin";
  // Written by the builder, ignored by the parser and the router.
  static constexpr const char* kRoutingHost = "app.veltrano.com";

  QV_FIELD(std::string, url);
  QV_FIELD(std::string, scheme);
  QV_FIELD(std::string, host);
  QV_FIELD(std::optional<long long>, port);
  QV_FIELD(std::string, function);
  // Query key → decoded value.
  QV_FIELD(base::Json, params);

  // The address for `function` with `param` (a dictionary) as percent-encoded JSON; none for an
  // empty function. An empty or missing dictionary adds no query.
  static std::optional<std::string> schemeURLwithFunctionString(const std::string& function,
                                                                const base::Json& param);
  // The record of a parsed address.
  static TQUrlSchemeModel fromUrl(std::string_view url);
};
