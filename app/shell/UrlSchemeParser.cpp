/*
 * Takes an address apart by narrowing string views from the outside in: fragment, query and scheme
 * come off first, then what is left splits into authority and path. The query goes to
 * dictionaryFromUrlParams, and the parts are copied into the JSON result. No address is refused; a
 * scheme or port that is not found is left out, while host and function are always set, if need be
 * to an empty text.
 */
#include "app/shell/UrlSchemeParser.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "app/core/util/ReflectData.h"
#include "platform/base/model.h"
#include "platform/base/text.h"

base::Json UrlSchemeParser::parseUrl(std::string_view url) {
  base::Json result = base::Json::object();
  result["url"] = std::string(url);
  std::string_view rest = url;
  // Cut off before the query is looked for, so that a "?" behind the "#" starts none.
  if (auto fragment = rest.find('#'); fragment != std::string_view::npos) {
    rest = rest.substr(0, fragment);
  }
  std::string_view query;
  if (auto mark = rest.find('?'); mark != std::string_view::npos) {
    query = rest.substr(mark + 1);
    rest = rest.substr(0, mark);
  }
  if (auto colon = rest.find("://"); colon != std::string_view::npos) {
    result["scheme"] = std::string(rest.substr(0, colon));
    rest = rest.substr(colon + 3);
  } else if (auto plain = rest.find(':'); plain != std::string_view::npos) {
    result["scheme"] = std::string(rest.substr(0, plain));
    rest = rest.substr(plain + 1);
  }
  // Without a "/" find answers npos, the authority takes all that is left and the path is empty.
  std::string_view authority = rest.substr(0, rest.find('/'));
  std::string_view path = rest.substr(authority.size());
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority = authority.substr(at + 1);
  }
  std::string_view host = authority;
  if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    std::string_view digits = authority.substr(colon + 1);
    long long port = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The whole text behind the colon has to be a number that fits: "h:80" has port 80, "h:80x"
    // has none. The host is "h" either way.
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
      result["port"] = port;
    }
    host = authority.substr(0, colon);
  }
  result["host"] = std::string(host);
  // A lone "/" is a path that is not empty, so it gives an empty function and not the host.
  result["function"] = std::string(path.empty() ? host : path.substr(1));
  base::Json params = dictionaryFromUrlParams(query);
  if (!params.empty()) result["params"] = std::move(params);
  return result;
}

base::Json UrlSchemeParser::dictionaryFromUrlParams(std::string_view query) {
  // A value that does not decode takes its key out; set again, the key goes last. Taking a member
  // out of a dictionary moves every later one, so that a link of many such pairs would cost the
  // square of its length: the pairs are collected first, and the dictionary built once.
  struct Pair {
    std::string key;
    std::optional<std::string> value;  // none once taken out
  };
  std::vector<Pair> pairs;
  base::Json liveIndex = base::Json::object();  // key → index of its pair in `pairs`
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view piece = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    auto equals = piece.find('=');
    if (piece.empty() || equals == std::string_view::npos || equals == 0) continue;
    std::string_view value = piece.substr(equals + 1);
    // A second "=" ends the value: "a=b=c" gives "b" for "a". The key is taken as written, without
    // decoding.
    value = value.substr(0, value.find('='));
    std::string key(piece.substr(0, equals));
    // A key not met before gets a null here, and null also marks one that was taken out; a number
    // means that its pair stands in `pairs`.
    base::Json& live = liveIndex[key];
    auto decoded = base::percentDecode(value);
    if (live.is_number()) {
      auto& pair = pairs[live.get<std::size_t>()];
      // A repeated key keeps its place: "a=1&b=2&a=3" gives a "3", then b "2". With
      // "a=1&a=%FF&a=2" the second piece empties the pair and the third appends a new one at the
      // end.
      pair.value = std::move(decoded);
      if (!pair.value) live = nullptr;
    } else if (decoded) {
      live = pairs.size();
      pairs.push_back({std::move(key), std::move(decoded)});
    }
  }
  base::Json dictionary = base::Json::object();
  for (auto& pair : pairs) {
    // At most one pair of a key still has a value, so emplace meets no duplicate.
    if (pair.value) dictionary.emplace(std::move(pair.key), std::move(*pair.value));
  }
  return dictionary;
}

bool UrlSchemeParser::reflectDataFromOtherObject(const base::Json& dictionary,
                                                 base::Model& instance) {
  // The leading "::" names the free function; without it the method would call itself without end.
  return ::reflectDataFromOtherObject(dictionary, instance);
}

std::shared_ptr<base::Model> UrlSchemeParser::createInstanceByClassName(
    std::string_view className) {
  return base::createModel(className);
}
