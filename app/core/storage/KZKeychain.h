#pragma once
// One object per identifier in the device's keychain, kept as a generic-password item whose data
// is the keyed archive of the object, so it survives removal and reinstallation of the
// application. Items in use: "kAPPAuth_Identifier" (remembered sign-in) and "KZAppUDID" (device
// identifier). Values are texts, numbers, arrays or dictionaries.

#include <optional>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/base/object.h"
#include "platform/security/keychain_store.h"

class KZKeychain : public base::Object {
  QV_CLASS(KZKeychain, base::Object)

 public:
  // initWithIdentifier:
  explicit KZKeychain(std::string identifier);
  // initWithIdentifier:accessGroup:
  KZKeychain(std::string identifier, std::optional<std::string> accessGroup);

  const std::string& identifier() const { return identifier_; }
  const std::optional<std::string>& accessGroup() const { return accessGroup_; }
  bool isSupportGroup() const { return true; }

  // The item's address: account = identifier, the access group when one was given, no service.
  security::KeychainQuery createKeychainItem() const;
  // The stored object; none when there is no item or its data cannot be read.
  std::optional<base::Json> load() const;
  // Replaces the item's value in one step: the old value stays when the new one cannot be written.
  bool save(const base::Json& object) const;
  // True when an item was removed.
  bool deleteItem() const;

  static std::string keychainErrorToString(long status);

 private:
  std::string identifier_;
  std::optional<std::string> accessGroup_;
};
