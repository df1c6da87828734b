#pragma once
// The remembered sign-in credentials, kept in the keychain item "kAPPAuth_Identifier" as a
// dictionary with "account" and "password".

#include <memory>
#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQLoginModel : base::Model {
  QV_MODEL(TQLoginModel, base::Model)
  QV_FIELD(std::optional<std::string>, account);
  QV_FIELD(std::optional<std::string>, password);

  static constexpr const char* kKeychainIdentifier = "kAPPAuth_Identifier";

  // Saves both texts as given, only when neither is empty; the keychain's result. The password is
  // the typed one: the automatic login needs it.
  static bool saveLoginInfoWithAccount(const std::string& account, const std::string& password);
  // True when an item was removed.
  static bool deleteLoginInfo();
  // The remembered credentials; credentials that earlier versions kept in the user defaults are
  // moved into the keychain first.
  static std::shared_ptr<TQLoginModel> loadLoginInfo();
  // Remembered credentials with a non-empty account and password.
  static bool shouldAutoLogin();
};
