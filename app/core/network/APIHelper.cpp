/*
 * Two static calls pass straight to the signing code, so neither needs a client nor changes one.
 */
#include "app/core/network/APIHelper.h"

#include "app/core/network/MutableDictionaryHTTP.h"
#include "app/core/network/RequestSigning.h"

std::string APIHelper::getHttpUdid() { return RequestSigning::httpUdid(); }

std::string APIHelper::getDetailSign(const base::Json& params) {
  return MutableDictionaryHTTP::toSorted(params);
}
