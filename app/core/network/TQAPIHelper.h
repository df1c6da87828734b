#pragma once
// Addresses and signed parameters of the class-based request path. The common parameters are
// chosen by option bits, applied in the order App, Udid, UserKey, UserKeyAndUdid.

#include <string>
#include <string_view>

#include "platform/base/json_fwd.h"

class TQAPIHelper {
 public:
  enum CommonDataType : unsigned {
    kCommonDataApp = 1,             // "_appid", "appversion", "channelid"
    kCommonDataUdid = 2,            // "udid"
    kCommonDataUserKeyAndUdid = 4,  // "userkey" when the saved user has one, and "udid" always
    kCommonDataUserKey = 8,         // "userkey" when the saved user has one
  };
  // What the class-based requests use.
  static constexpr unsigned kNeedOption = kCommonDataApp | kCommonDataUserKeyAndUdid;

  // Host, path and file joined without separators; an empty path or file adds nothing.
  static std::string urlWithHost(std::string_view host, std::string_view path,
                                 std::string_view file = {});
  // A new dictionary holding only the common parameters of `options`. With both udid bits the
  // identity is made twice and the later one stays.
  static base::Json addSignWhitTQHTTPCommonDataType(unsigned options);
  // Sets "_sign" to the signature of the entries as they stand (a "_sign" already there takes part
  // and is then replaced). Answers `params`.
  static base::Json& getCommonSignParams(base::Json& params);
  // A new dictionary: the caller's entries, then the common ones of `options` (replacing
  // same-named entries), then "_sign" over all of them.
  static base::Json signParams(const base::Json& params, unsigned options);
  // signParams with kNeedOption.
  static base::Json signNeedOptionParams(const base::Json& params);
};
