#pragma once
// The endpoint catalogue of the per-request client, as data. An endpoint is a server role, a path
// prefix, a file and the transport's method code (APIHelper); its parameters are the call's
// arguments under fixed keys, or a dictionary the caller hands in. An endpoint without rules of
// its own is one declaration in its area's header:
//
//   inline constexpr auto getCarInfo =
//       withKeys(kPublicSite, "/phone/v44", "/Cars/getcarinfodetail.ashx", 0, "carid");
//
// and a screen calls it on a fresh client whose finish block is set: api::getCarInfo(*helper, id).
// Endpoints with rules of their own (defaults, conditions, values read from models, the signed-in
// user or the device) are plain functions beside them, with the same first argument, built from
// the same pieces: an Endpoint constant for the address and code, the put helpers below, send().
//
// An argument that is absent (base::absent(), JSON null, an empty optional) leaves its key out;
// every other value goes as given (text, number, boolean) and the transport writes its text form.
//
// Each area has its own pair of files (DeviceEndpoints, CarPublishEndpoints, CarSourceEndpoints,
// MarketEndpoints, AccountEndpoints, ShopEndpoints, LeadEndpoints with PageAddresses), all in
// namespace api.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "platform/base/value.h"

namespace api {

using Server = APIServers::Role;
using enum APIServers::Role;

// The multipart upload signs its parameters as code 4 does.
inline constexpr int kMultipartUpload = 4;

struct Endpoint {
  Server server;
  std::string_view path;
  std::string_view file;
  int method;

  // The role's address (the client's API host for kApi), the path and the file.
  std::string url() const;
  // Hands `params` to the transport with this address and code; the transport adds the common
  // parameters and the signature to them.
  void send(APIHelper& helper, base::Json& params) const;
  // The multipart upload of `image` with `params` as text parts.
  void upload(APIHelper& helper, base::Json& params, const base::Bytes& image) const;
};

// ---- Parameter helpers for the rules written as code

// Sets `key` unless `value` is absent or null.
void put(base::Json& params, std::string_view key, const base::Json& value);
// Sets `key` unless the text is absent or empty ("when not empty").
void putNonEmpty(base::Json& params, std::string_view key, const std::optional<std::string>& text);
void putNonEmpty(base::Json& params, std::string_view key, const base::Json& value);
// Every entry of `entries` when it is an object, replacing entries of the same key.
void copyEntries(base::Json& params, const base::Json& entries);
// True for a value that is there and whose text form is not empty.
bool isNonEmpty(const base::Json& value);
// The text forms of a list's elements joined with ","; absent when `list` is not an array.
std::optional<std::string> joinedList(const base::Json& list);

// An argument as a parameter value: an empty optional is absent.
template <class T>
base::Json parameter(const T& value) {
  if constexpr (requires {
                  value.has_value();
                  *value;
                }) {
    return value ? parameter(*value) : base::absent();
  } else {
    return base::Json(value);
  }
}

// ---- Kinds of endpoint without rules of their own

// The arguments, in order, under the keys.
template <std::size_t N>
struct KeyedEndpoint : Endpoint {
  std::array<std::string_view, N> keys;

  template <class... Values>
  requires(sizeof...(Values) == N) void operator()(APIHelper& helper,
                                                   const Values&... values) const {
    base::Json params = base::Json::object();
    [[maybe_unused]] std::size_t index = 0;
    (put(params, keys[index++], parameter(values)), ...);
    send(helper, params);
  }
};

// The caller's dictionary itself: the caller finds the transport's additions in it afterwards.
struct DictionaryEndpoint : Endpoint {
  void operator()(APIHelper& helper, base::Json& params) const { send(helper, params); }
};

// Every entry of the caller's dictionary, copied into new parameters.
struct CopyingEndpoint : Endpoint {
  void operator()(APIHelper& helper, const base::Json& entries) const;
};

template <class... Keys>
constexpr KeyedEndpoint<sizeof...(Keys)> withKeys(Server server, std::string_view path,
                                                  std::string_view file, int method, Keys... keys) {
  return {{server, path, file, method}, {std::string_view(keys)...}};
}

constexpr DictionaryEndpoint withCallerDictionary(Server server, std::string_view path,
                                                  std::string_view file, int method) {
  return {{server, path, file, method}};
}

constexpr CopyingEndpoint withCopiedDictionary(Server server, std::string_view path,
                                               std::string_view file, int method) {
  return {{server, path, file, method}};
}

}  // namespace api
