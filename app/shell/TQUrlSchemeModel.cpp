/*
 * Builds addresses of the application's scheme and reads them back: a parsed address passes
 * through the dictionary of UrlSchemeParser, whose keys carry the names of the record's fields.
 */
#include "app/shell/TQUrlSchemeModel.h"

#include "app/core/util/KZCore.h"
#include "app/core/util/StringUtil.h"
#include "app/shell/UrlSchemeParser.h"

QV_DEFINE_MODEL(TQUrlSchemeModel)

std::optional<std::string> TQUrlSchemeModel::schemeURLwithFunctionString(
    const std::string& function, const base::Json& param) {
  if (function.empty()) return std::nullopt;
  std::string url = std::string(kScheme) + "://" + kRoutingHost + "/" + function;
  if (param.is_object() && !param.empty()) {
    // A dictionary that gives no JSON text still yields the address, just without a query.
    if (auto json = KZCore::jsonStringFromObject(param)) {
      url += "?param=" + StringUtil::encodeURL(*json);
    }
  }
  return url;
}

TQUrlSchemeModel TQUrlSchemeModel::fromUrl(std::string_view url) {
  return base::modelFromJson<TQUrlSchemeModel>(UrlSchemeParser::parseUrl(url));
}
