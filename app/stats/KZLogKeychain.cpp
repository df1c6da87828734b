/*
 * Stores one text in the keychain as a keyed archive. Loading and saving build their query through
 * the same method, so both address the same item.
 */
#include "app/stats/KZLogKeychain.h"

#include "platform/base/keyed_archive.h"

KZLogKeychain::KZLogKeychain(std::string identifier, std::optional<std::string> accessGroup)
    : identifier_(std::move(identifier)), accessGroup_(std::move(accessGroup)) {}

security::KeychainQuery KZLogKeychain::createKeychainItem() const {
  security::KeychainQuery query;
  query.account = identifier_;
  // The group is set only when one was given; otherwise the query carries just the account.
  if (isSupportGroup_ && accessGroup_) query.accessGroup = accessGroup_;
  return query;
}

std::optional<std::string> KZLogKeychain::load() const {
  auto data = security::KeychainStore::copyMatching(createKeychainItem());
  if (!data) return std::nullopt;
  return base::unarchive<std::string>(*data);
}

void KZLogKeychain::save(const std::string& text) const {
  // Replace in place: deleting first would lose the identifier if the add then failed.
  auto query = createKeychainItem();
  const auto data = base::archivedData(text);
  // Only a missing item leads to an add, as on the first save. Any other result ends here.
  if (security::KeychainStore::update(query, data) == security::kKeychainItemNotFound) {
    security::KeychainStore::add(query, data);
  }
}
