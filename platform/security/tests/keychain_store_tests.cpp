/*
 * Exercises KeychainStore through its public calls and, behind its back, through the item files in
 * the sandbox's keychain folder. The tests expect to start with no stored items, add some, then
 * damage files, modes or the folder itself and check that the store reports no item or refuses to
 * save. They share the sandbox and one write hook in base::files, so whatever a test changes there
 * has to be undone before it relies on normal behaviour again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/base/files.h"
#include "platform/base/sandbox.h"
#include "platform/security/keychain_store.h"

namespace {

namespace fs = std::filesystem;
using security::Bytes;
using security::KeychainQuery;
using security::KeychainStore;

// Service is empty and the group absent, so add files it under the default group while the other
// calls match it in any group.
const KeychainQuery kAuth{.account = "kAPPAuth_Identifier"};

// This form of directory_iterator throws when the folder is missing, so call it only after an add
// has created the folder. It goes through a link standing in the folder's place.
std::vector<fs::path> itemFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(base::Sandbox::keychain())) {
    files.push_back(entry.path());
  }
  return files;
}

// EXPECT does not stop the test, so an empty folder yields an empty path here instead of reading
// front() of an empty vector.
fs::path onlyItemFile() {
  auto files = itemFiles();
  EXPECT_EQ(files.size(), 1u);
  return files.empty() ? fs::path() : files.front();
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A newly created file takes its mode from the umask, often 0644, which the store rejects by
// itself. Setting 0600 makes sure that the content, not the mode, decides the outcome.
void overwrite(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

std::optional<std::string> copyText(const KeychainQuery& query) {
  auto data = KeychainStore::copyMatching(query);
  return data ? std::optional<std::string>(security::toString(*data)) : std::nullopt;
}

TEST(KeychainStore, AddCopyUpdateDeleteWithThePhonesStatusCodes) {
  security::KeychainStatus status = security::kKeychainSuccess;
  EXPECT_FALSE(KeychainStore::copyMatching(kAuth, &status));
  EXPECT_EQ(status, security::kKeychainItemNotFound);
  EXPECT_EQ(KeychainStore::update(kAuth, "x"), security::kKeychainItemNotFound);
  EXPECT_EQ(KeychainStore::remove(kAuth), security::kKeychainItemNotFound);

  EXPECT_EQ(KeychainStore::add(kAuth, "first"), security::kKeychainSuccess);
  // The refused add must leave the stored data alone, as the next line checks.
  EXPECT_EQ(KeychainStore::add(kAuth, "second"), security::kKeychainDuplicateItem);
  EXPECT_EQ(copyText(kAuth), "first");
  EXPECT_EQ(KeychainStore::update(kAuth, "second"), security::kKeychainSuccess);
  EXPECT_EQ(KeychainStore::copyMatching(kAuth, &status), Bytes({'s', 'e', 'c', 'o', 'n', 'd'}));
  EXPECT_EQ(status, security::kKeychainSuccess);
  // An update writes back to the path the item was read from, so no second file appears.
  EXPECT_EQ(itemFiles().size(), 1u);

  EXPECT_EQ(KeychainStore::remove(kAuth), security::kKeychainSuccess);
  EXPECT_FALSE(KeychainStore::copyMatching(kAuth));
  EXPECT_TRUE(itemFiles().empty());
  EXPECT_EQ(KeychainStore::add({.account = ""}, "x"), security::kKeychainParamError);
}

TEST(KeychainStore, ItemsAreAddressedByServiceAccountAndGroup) {
  const KeychainQuery udid{.account = "KZAppUDID"};
  const KeychainQuery inService{.service = "dealer", .account = "KZAppUDID"};
  const KeychainQuery inGroup{.account = "KZAppUDID", .accessGroup = "team.shared"};
  EXPECT_EQ(KeychainStore::add(udid, "plain"), security::kKeychainSuccess);
  EXPECT_EQ(KeychainStore::add(inService, "service"), security::kKeychainSuccess);
  EXPECT_EQ(KeychainStore::add(inGroup, "group"), security::kKeychainSuccess);
  EXPECT_EQ(KeychainStore::add(kAuth, "auth"), security::kKeychainSuccess);

  EXPECT_EQ(copyText(inService), "service");
  EXPECT_EQ(copyText(inGroup), "group");
  // A present but empty group means the default group only, unlike an absent one, which matches
  // every group.
  EXPECT_EQ(copyText({.account = "KZAppUDID", .accessGroup = ""}), "plain");
  // Without a group, the default group's item comes first.
  EXPECT_EQ(copyText(udid), "plain");
  EXPECT_FALSE(copyText({.account = "KZAppUDID", .accessGroup = "other"}));

  // Deleting without a group removes the item of every group.
  EXPECT_EQ(KeychainStore::remove(udid), security::kKeychainSuccess);
  EXPECT_FALSE(copyText(inGroup));
  // An empty service in the query is compared exactly and is no wildcard, so the item under
  // "dealer" survives.
  EXPECT_EQ(copyText(inService), "service");
  EXPECT_EQ(copyText(kAuth), "auth");
}

TEST(KeychainStore, KeepsBytesOwnerOnlyOutsideTheCaches) {
  // Zero bytes, line breaks and a "10\n" that looks like a length line: the item reads back only
  // if decoding goes by the stored lengths and does not search the data for separators.
  const Bytes secret = {0x00, 0xff, '\n', 0x00, '1', '0', '\n'};
  ASSERT_EQ(KeychainStore::add(kAuth, secret), security::kKeychainSuccess);
  struct stat file {};
  struct stat folder {};
  ASSERT_EQ(::stat(onlyItemFile().c_str(), &file), 0);
  ASSERT_EQ(::stat(base::Sandbox::keychain().c_str(), &folder), 0);
  EXPECT_EQ(file.st_mode & 07777, 0600u);
  EXPECT_EQ(folder.st_mode & 07777, 0700u);

  fs::remove_all(base::Sandbox::caches());
  EXPECT_EQ(KeychainStore::copyMatching(kAuth), secret);
}

TEST(KeychainStore, FailedSaveKeepsTheOldItem) {
  ASSERT_EQ(KeychainStore::add(kAuth, "old"), security::kKeychainSuccess);
  // Returning false makes the atomic write fail before its rename, so the old file is still in
  // place.
  base::files::setBeforeRenameHookForTesting([](const std::string&) { return false; });
  EXPECT_EQ(KeychainStore::update(kAuth, "new"), security::kKeychainIOError);
  // The hook stays set until replaced and would fail later saves too.
  base::files::setBeforeRenameHookForTesting(nullptr);
  EXPECT_EQ(copyText(kAuth), "old");
}

TEST(KeychainStore, FilesThatAreNotOursReadAsNoItem) {
  ASSERT_EQ(KeychainStore::add(kAuth, "secret"), security::kKeychainSuccess);
  const fs::path path = onlyItemFile();
  const std::string good = readAll(path);

  // Mode 0640: the store wants exactly 0600, so one extra read bit is enough to hide the item.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(copyText(kAuth)) << "readable by the group";
  // Reading succeeds again once the mode is back, which shows that the content was never the
  // cause.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(copyText(kAuth), "secret");

  // The smallest file considered is 47 bytes, a 6-byte magic and a 41-byte trailer, so the empty,
  // "garbage" and 20-byte cases fail on size. Dropping or adding one byte shifts the trailer, and
  // the digest no longer matches.
  for (const std::string& bad :
       {std::string(), std::string("garbage"), good.substr(0, good.size() - 1), good.substr(0, 20),
        good + "x", std::string(5000, '\xff')}) {
    overwrite(path, bad);
    EXPECT_FALSE(copyText(kAuth));
  }

  // Every single damaged byte is caught, never read as other credentials.
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string damaged = good;
    // Flipping the lowest bit always changes the byte. In the body this alters the computed
    // digest, in the trailer the stored one, so both halves of the comparison are covered.
    damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
    overwrite(path, damaged);
    EXPECT_FALSE(copyText(kAuth)) << "byte " << i;
  }

  // A link to a file elsewhere is not followed.
  fs::path outside = fs::path(base::Sandbox::tmp()) / "elsewhere";
  // The target has valid content and mode 0600, so only the link can be the reason for refusal.
  overwrite(outside, good);
  fs::remove(path);
  fs::create_symlink(outside, path);
  EXPECT_FALSE(copyText(kAuth));

  // A damaged item is no obstacle to saving afresh.
  fs::remove(path);
  overwrite(path, "garbage");
  // The damaged file decodes to no item, so add sees no duplicate; the path depends only on the
  // address, so the new file replaces the damaged one.
  EXPECT_EQ(KeychainStore::add(kAuth, "again"), security::kKeychainSuccess);
  EXPECT_EQ(copyText(kAuth), "again");
}

// The folder gets the same scrutiny as the items: a link (whose target would receive secrets and
// have its mode changed), a folder of another user, or one that others may write, is not used.
TEST(KeychainStore, AFolderThatIsNotOursIsNeitherReadNorWritten) {
  ASSERT_EQ(KeychainStore::add(kAuth, "secret"), security::kKeychainSuccess);
  const fs::path folder = base::Sandbox::keychain();
  const fs::path moved = fs::path(base::Sandbox::tmp()) / "keychain-elsewhere";
  const fs::path other = {"other"};
  const KeychainQuery kOther{.account = "other"};

  // Each spoil changes the folder and its mend must restore it fully, because the cases run in
  // turn on the same folder and item.
  struct Case {
    const char* name;
    std::function<bool()> spoil;  // false when this machine cannot arrange it
    std::function<void()> mend;
  };
  const std::vector<Case> cases = {
      {"a link to a folder elsewhere",
       [&] {
         fs::rename(folder, moved);
         // Mode 0755 has no write bit for others, so the target would pass as a folder of ours if
         // reached directly. It also differs from 0700, which exposes any tightening done through
         // the link.
         fs::permissions(moved, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
         fs::create_directory_symlink(moved, folder);
         return true;
       },
       [&] {
         // Removes the link itself, not its target, and must come first: a directory cannot be
         // renamed onto a link.
         fs::remove(folder);
         fs::permissions(moved, fs::perms::owner_all);
         fs::rename(moved, folder);
       }},
      {"writable by the group",
       [&] {
         fs::permissions(folder, fs::perms::owner_all | fs::perms::group_write);
         return true;
       },
       [&] { fs::permissions(folder, fs::perms::owner_all); }},
      {"writable by everyone",
       [&] {
         fs::permissions(folder,
                         fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec);
         return true;
       },
       [&] { fs::permissions(folder, fs::perms::owner_all); }},
      {"another user's",
       [&] { return ::geteuid() == 0 && ::chown(folder.c_str(), 65534, 65534) == 0; },
       [&] { ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), ::getegid()), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Giving the folder away needs root, so that case is skipped for other users.
    if (!c.spoil()) continue;
    // Taken after spoiling, so that both listings go through the same folder or link.
    const auto filesBefore = itemFiles();
    EXPECT_FALSE(copyText(kAuth));
    EXPECT_EQ(KeychainStore::update(kAuth, "stolen"), security::kKeychainItemNotFound);
    EXPECT_EQ(KeychainStore::remove(kAuth), security::kKeychainItemNotFound);
    // With no readable items add finds no duplicate and goes on to prepare the folder, which fails
    // there; update and remove stop earlier, at their empty match list.
    EXPECT_EQ(KeychainStore::add(kOther, "new"), security::kKeychainIOError);
    EXPECT_EQ(itemFiles(), filesBefore);
    if (fs::is_symlink(folder)) {
      // A save that followed the link would have set the target to 0700.
      EXPECT_EQ(fs::status(moved).permissions() & fs::perms::all,
                fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                    fs::perms::others_read | fs::perms::others_exec);
    }
    c.mend();
    EXPECT_EQ(copyText(kAuth), "secret");
  }
}

}  // namespace
