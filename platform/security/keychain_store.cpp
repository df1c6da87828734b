#include "platform/security/keychain_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/base/file_descriptor.h"
#include "platform/base/files.h"
#include "platform/base/sandbox.h"
#include "platform/security/digest.h"

// An item file:
//   "QVKC1\n"
//   then access group, service, account and data, each as "<decimal length>\n<bytes>\n"
//   then the SHA-1 (hexadecimal) of everything before it, and "\n".
// The digest turns a damaged file into "no item" instead of wrong credentials.

namespace security {
namespace {

constexpr std::string_view kMagic = "QVKC1\n";
constexpr std::string_view kSuffix = ".item";
constexpr std::size_t kTrailerSize = 41;  // 40 hexadecimal digits and a line break
// Items hold passwords and identifiers; anything larger is not one of ours.
constexpr std::size_t kMaxFileSize = 1 << 20;

std::mutex g_mutex;

struct Item {
  std::string path;
  std::string group;
  std::string service;
  std::string account;
  Bytes data;
};

std::string_view viewOf(ByteView bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string encodeItem(std::string_view group, std::string_view service, std::string_view account,
                       ByteView data) {
  std::string file(kMagic);
  for (std::string_view field : {group, service, account, viewOf(data)}) {
    file += std::to_string(field.size());
    file += '\n';
    file += field;
    file += '\n';
  }
  file += sha1Hex(file);
  file += '\n';
  return file;
}

std::optional<Item> decodeItem(std::string_view file) {
  if (file.size() < kMagic.size() + kTrailerSize) return std::nullopt;
  std::string_view body = file.substr(0, file.size() - kTrailerSize);
  if (file.substr(body.size()) != sha1Hex(body) + "\n" || !body.starts_with(kMagic)) {
    return std::nullopt;
  }
  std::size_t at = kMagic.size();
  auto field = [&]() -> std::optional<std::string_view> {
    std::size_t newline = body.find('\n', at);
    if (newline == std::string_view::npos) return std::nullopt;
    std::size_t length = 0;
    auto [end, error] = std::from_chars(body.data() + at, body.data() + newline, length);
    if (error != std::errc() || end != body.data() + newline || newline == at) return std::nullopt;
    at = newline + 1;
    if (length >= body.size() - at || body[at + length] != '\n') return std::nullopt;
    std::string_view value = body.substr(at, length);
    at += length + 1;
    return value;
  };
  auto group = field();
  auto service = field();
  auto account = field();
  auto data = field();
  if (!group || !service || !account || !data || at != body.size()) return std::nullopt;
  return Item{
      {}, std::string(*group), std::string(*service), std::string(*account), toBytes(*data)};
}

// The file's content when it is one of ours: a regular file (not a link), owned by this user,
// readable and writable by the owner alone, of a sane size.
std::optional<std::string> readOwnFile(const std::string& path) {
  base::files::FileDescriptor fd(
      ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return std::nullopt;
  struct stat info {};
  std::optional<std::string> content;
  if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) == 0600 &&
      info.st_uid == ::geteuid() && static_cast<std::size_t>(info.st_size) <= kMaxFileSize) {
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    ssize_t filled = base::files::readFully(
        fd.get(), std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    if (filled == static_cast<ssize_t>(bytes.size())) content = std::move(bytes);
  }
  return content;
}

std::string itemPath(std::string_view group, std::string_view service, std::string_view account) {
  // Length-prefixed, so no two addresses give the same name.
  std::string address;
  for (std::string_view part : {group, service, account}) {
    address += std::to_string(part.size());
    address += ':';
    address += part;
  }
  return base::Sandbox::keychain() + "/" + sha1Hex(address) + std::string(kSuffix);
}

bool matches(const Item& item, const KeychainQuery& query) {
  return item.service == query.service && item.account == query.account &&
         (!query.accessGroup || item.group == *query.accessGroup);
}

// The folder, like an item, must be ours: a real folder (not a link), owned by this user, that no
// one else may write.
bool isOurFolder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool folderIsOurs(const std::string& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && isOurFolder(info);
}

std::vector<Item> matchingItems(const KeychainQuery& query) {
  std::vector<Item> found;
  if (!folderIsOurs(base::Sandbox::keychain())) return found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(base::Sandbox::keychain(), error)) {
    std::string path = entry.path().string();
    if (!path.ends_with(kSuffix)) continue;
    auto content = readOwnFile(path);
    if (!content) continue;
    auto item = decodeItem(*content);
    if (!item || !matches(*item, query)) continue;
    item->path = std::move(path);
    found.push_back(std::move(*item));
  }
  // Directory order is arbitrary; the default group comes first, then by group name.
  std::sort(found.begin(), found.end(),
            [](const Item& a, const Item& b) { return a.group < b.group; });
  return found;
}

// Creates the folder owner-only when missing and keeps it so. kKeychainIOError when the folder is
// not ours, kKeychainAuthFailed when it may not be written.
KeychainStatus prepareFolder() {
  std::string folder = base::Sandbox::keychain();
  int made = ::mkdir(folder.c_str(), 0700);
  if (made != 0 && errno == ENOENT) {
    std::string parent = std::filesystem::path(folder).parent_path().string();
    made = base::files::createDirectories(parent) ? ::mkdir(folder.c_str(), 0700) : -1;
  }
  if (made != 0 && errno != EEXIST) return kKeychainAuthFailed;
  // Checked and tightened through one descriptor, so a link swapped in meanwhile is not followed.
  base::files::FileDescriptor fd(
      ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!fd || ::fstat(fd.get(), &info) != 0 || !isOurFolder(info)) return kKeychainIOError;
  ::fchmod(fd.get(), 0700);
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? kKeychainSuccess : kKeychainAuthFailed;
}

KeychainStatus write(const std::string& path, const Item& address, ByteView data) {
  if (KeychainStatus prepared = prepareFolder(); prepared != kKeychainSuccess) return prepared;
  std::string file = encodeItem(address.group, address.service, address.account, data);
  return base::files::writeAtomically(path, file, nullptr, 0600) ? kKeychainSuccess
                                                                 : kKeychainIOError;
}

}  // namespace

KeychainStatus KeychainStore::add(const KeychainQuery& query, ByteView data) {
  if (query.account.empty()) return kKeychainParamError;
  std::lock_guard lock(g_mutex);
  KeychainQuery exact = query;
  exact.accessGroup = query.accessGroup.value_or("");
  if (!matchingItems(exact).empty()) return kKeychainDuplicateItem;
  Item address{{}, *exact.accessGroup, query.service, query.account, {}};
  return write(itemPath(address.group, address.service, address.account), address, data);
}

KeychainStatus KeychainStore::update(const KeychainQuery& query, ByteView data) {
  std::lock_guard lock(g_mutex);
  std::vector<Item> items = matchingItems(query);
  if (items.empty()) return kKeychainItemNotFound;
  KeychainStatus status = kKeychainSuccess;
  for (const Item& item : items) {
    if (KeychainStatus written = write(item.path, item, data); written != kKeychainSuccess) {
      status = written;
    }
  }
  return status;
}

KeychainStatus KeychainStore::remove(const KeychainQuery& query) {
  std::lock_guard lock(g_mutex);
  std::vector<Item> items = matchingItems(query);
  if (items.empty()) return kKeychainItemNotFound;
  KeychainStatus status = kKeychainSuccess;
  for (const Item& item : items) {
    if (::unlink(item.path.c_str()) != 0 && errno != ENOENT) {
      status = errno == EACCES || errno == EPERM ? kKeychainAuthFailed : kKeychainIOError;
    }
  }
  return status;
}

std::optional<Bytes> KeychainStore::copyMatching(const KeychainQuery& query,
                                                 KeychainStatus* status) {
  std::lock_guard lock(g_mutex);
  std::vector<Item> items = matchingItems(query);
  if (status) *status = items.empty() ? kKeychainItemNotFound : kKeychainSuccess;
  if (items.empty()) return std::nullopt;
  return std::move(items.front().data);
}

}  // namespace security
