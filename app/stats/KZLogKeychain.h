#pragma once
// The keychain item of the log records' device identifier: a generic password whose account is
// the identifier, accessible always, holding the keyed archive of a text. The requests' identifier
// store writes the same item format, so both end on the same identifier.

#include <optional>
#include <string>

#include "platform/base/object.h"
#include "platform/security/keychain_store.h"

class KZLogKeychain : public base::Object {
  QV_CLASS(KZLogKeychain, base::Object)

 public:
  explicit KZLogKeychain(std::string identifier,
                         std::optional<std::string> accessGroup = std::nullopt);

  const std::string& identifier() const { return identifier_; }
  const std::optional<std::string>& accessGroup() const { return accessGroup_; }
  bool isSupportGroup() const { return isSupportGroup_; }

  // The item's address.
  security::KeychainQuery createKeychainItem() const;
  // The text archived in the item; absent when there is no item or it holds no text.
  std::optional<std::string> load() const;
  // Replaces the item with the archive of `text`.
  void save(const std::string& text) const;

 private:
  std::string identifier_;
  std::optional<std::string> accessGroup_;
  bool isSupportGroup_ = true;
};
