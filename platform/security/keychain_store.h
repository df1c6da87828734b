#pragma once
// The keychain: generic-password items, each holding bytes, addressed by service and account and
// an optional access group, answered with the phone's status codes. Items are files in the
// sandbox's private keychain folder (owner-only: files 0600, folder 0700), one per item, replaced
// atomically so a failed save keeps the old item; the folder lies outside Library/Caches, so items
// survive a cache wipe. A file that is not ours (wrong permissions or owner, a link, unreadable
// content) reads as no item; a folder that is not ours (a link, another user's, writable by others)
// holds no items and takes none (kKeychainIOError). Safe on any thread; operations are serialised.

#include <optional>
#include <string>

#include "platform/security/bytes.h"

namespace security {

// The phone's keychain status codes.
enum KeychainStatus : long {
  kKeychainSuccess = 0,
  kKeychainItemNotFound = -25300,
  kKeychainDuplicateItem = -25299,
  kKeychainAuthFailed = -25293,  // the keychain folder may not be written
  kKeychainParamError = -50,     // an item needs an account
  kKeychainIOError = -36,        // the item could not be written
};

struct KeychainQuery {
  // May be empty: items are then told apart by account (and group) alone.
  std::string service;
  std::string account;
  // Absent: any group when reading, updating or deleting; the default (empty) group when adding.
  std::optional<std::string> accessGroup;
};

class KeychainStore {
 public:
  // Adds a new item; kKeychainDuplicateItem when one with the same address exists.
  static KeychainStatus add(const KeychainQuery& query, ByteView data);
  // Replaces the data of every matching item; kKeychainItemNotFound when there is none.
  static KeychainStatus update(const KeychainQuery& query, ByteView data);
  // Deletes every matching item; kKeychainItemNotFound when there is none.
  static KeychainStatus remove(const KeychainQuery& query);
  // The data of the first matching item; absent with `*status` kKeychainItemNotFound when none.
  static std::optional<Bytes> copyMatching(const KeychainQuery& query,
                                           KeychainStatus* status = nullptr);
};

}  // namespace security
