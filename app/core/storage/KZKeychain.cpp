/*
 * Keeps one JSON value per identifier in the keychain, stored as a keyed archive. Loading, saving
 * and deleting all address the item through the same query, so what one writes the others find.
 */
#include "app/core/storage/KZKeychain.h"

#include "platform/base/keyed_archive.h"

KZKeychain::KZKeychain(std::string identifier) : identifier_(std::move(identifier)) {}

KZKeychain::KZKeychain(std::string identifier, std::optional<std::string> accessGroup)
    : identifier_(std::move(identifier)), accessGroup_(std::move(accessGroup)) {}

security::KeychainQuery KZKeychain::createKeychainItem() const {
  // The service stays empty, so the identifier and access group alone tell items apart: two
  // instances given equal ones share an item.
  return security::KeychainQuery{
      .service = {}, .account = identifier_, .accessGroup = accessGroup_};
}

std::optional<base::Json> KZKeychain::load() const {
  auto data = security::KeychainStore::copyMatching(createKeychainItem());
  if (!data) return std::nullopt;
  return base::unarchive<base::Json>(*data);
}

bool KZKeychain::save(const base::Json& object) const {
  const auto query = createKeychainItem();
  const base::Bytes data = base::archivedData(object);
  // Update in place when the item exists: deleting first would lose it if the add then failed.
  auto status = security::KeychainStore::update(query, data);
  // Only a missing item leads to an add; after any other failed update, such as failed
  // authentication, nothing is added and the result is false.
  if (status == security::kKeychainItemNotFound) status = security::KeychainStore::add(query, data);
  return status == security::kKeychainSuccess;
}

bool KZKeychain::deleteItem() const {
  // A not-found status counts as failure here too.
  return security::KeychainStore::remove(createKeychainItem()) == security::kKeychainSuccess;
}

std::string KZKeychain::keychainErrorToString(long status) {
  switch (status) {
    case security::kKeychainSuccess:
      return "成功";
    case security::kKeychainItemNotFound:
      return "失败 item 未找到";
    case security::kKeychainDuplicateItem:
      return "失败 item 已经存在";
    case security::kKeychainAuthFailed:
      return "失败 item 身份验证失败";
    default:
      // An unlisted status comes back as its decimal digits, so -50 gives "-50".
      return std::to_string(status);
  }
}
