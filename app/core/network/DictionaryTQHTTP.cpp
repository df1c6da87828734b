/*
 * Forwards both calls unchanged to RequestSigning, so signature and query text follow whatever
 * rules that class applies.
 */
#include "app/core/network/DictionaryTQHTTP.h"

#include "app/core/network/RequestSigning.h"

std::string DictionaryTQHTTP::tqtoSorted(const base::Json& params) {
  return RequestSigning::signature(params);
}

std::optional<std::string> DictionaryTQHTTP::toContent(const base::Json& params, bool encode) {
  return RequestSigning::queryText(params, encode);
}
