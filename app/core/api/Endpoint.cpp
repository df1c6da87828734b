/*
 * Holds the pieces that endpoint functions are built from: composing the address, handing
 * parameters to the transport, and the helpers that decide whether a key is set. A request is
 * filled first and then passed to send or upload by reference, so what the transport adds lands in
 * the caller's object. The helpers differ in what they skip: put drops absent and null values,
 * putNonEmpty also drops empty text.
 */
#include "app/core/api/Endpoint.h"

namespace api {

std::string Endpoint::url() const {
  const std::string host = server == kApi ? APIHelper::apiHost() : APIServers::address(server);
  return APIHelper::urlWithHost(host, path, file);
}

void Endpoint::send(APIHelper& helper, base::Json& params) const {
  helper.requestWithUrlString(url(), params, method);
}

void Endpoint::upload(APIHelper& helper, base::Json& params, const base::Bytes& image) const {
  helper.requestWithUrlStringParamsImageData(url(), params, image);
}

void put(base::Json& params, std::string_view key, const base::Json& value) {
  if (base::isAbsentOrNull(value)) return;
  params[std::string(key)] = value;
}

void putNonEmpty(base::Json& params, std::string_view key, const std::optional<std::string>& text) {
  if (text && !text->empty()) params[std::string(key)] = *text;
}

void putNonEmpty(base::Json& params, std::string_view key, const base::Json& value) {
  if (isNonEmpty(value)) params[std::string(key)] = value;
}

void copyEntries(base::Json& params, const base::Json& entries) {
  if (!entries.is_object()) return;
  for (const auto& entry : entries.items()) params[entry.key()] = entry.value();
}

bool isNonEmpty(const base::Json& value) {
  return !base::isAbsentOrNull(value) && !base::stringValue(value).empty();
}

std::optional<std::string> joinedList(const base::Json& list) {
  if (!list.is_array()) return std::nullopt;
  // An empty list yields an empty text, not an absent one, so callers that test the optional still
  // set their key. The elements 7 and 8 yield "7,8".
  std::string joined;
  for (std::size_t index = 0; index < list.size(); ++index) {
    if (index > 0) joined += ',';
    joined += base::stringValue(list[index]);
  }
  return joined;
}

void CopyingEndpoint::operator()(APIHelper& helper, const base::Json& entries) const {
  base::Json params = base::Json::object();
  copyEntries(params, entries);
  send(helper, params);
}

}  // namespace api
