#pragma once
// User defaults: small typed settings in one property-list file under Library/Preferences, written
// through atomically on every change, with a registration domain of fallbacks that is never stored.
//
// Reading a key that holds another kind gives the kind's empty answer (0, NO, nothing); numbers
// and numeric texts convert as on the phone ("12" reads as the integer 12). Setting absent or null
// removes the key. Safe to use from any thread.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/error.h"
#include "platform/base/json_fwd.h"
#include "platform/base/value_types.h"

namespace base {

class UserDefaults {
 public:
  // The application's store, Library/Preferences/<bundle identifier>.plist of the open sandbox;
  // starts afresh (registration domain included) when another sandbox is opened.
  static UserDefaults& standardUserDefaults();
  // A named suite, Library/Preferences/<suiteName>.plist.
  explicit UserDefaults(std::string suiteName);
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;
  ~UserDefaults();

  // The stored value, else the registered one, else absent.
  Json objectForKey(std::string_view key) const;
  bool boolForKey(std::string_view key) const;
  long long integerForKey(std::string_view key) const;
  double doubleForKey(std::string_view key) const;
  // Texts, and numbers in their text form.
  std::optional<std::string> stringForKey(std::string_view key) const;
  std::optional<Date> dateForKey(std::string_view key) const;
  std::optional<Bytes> dataForKey(std::string_view key) const;
  // A Json array / object.
  std::optional<Json> arrayForKey(std::string_view key) const;
  std::optional<Json> dictionaryForKey(std::string_view key) const;

  // Each setter stores the value and writes the file; false when the value cannot be stored (null
  // inside it, a text that is not UTF-8) or the file could not be written (the value stays set in
  // memory and the next write retries).
  bool setObject(const Json& value, std::string_view key);
  bool setBool(bool value, std::string_view key);
  bool setInteger(long long value, std::string_view key);
  bool setDouble(double value, std::string_view key);
  bool setString(std::optional<std::string> value, std::string_view key);
  bool setDate(std::optional<Date> value, std::string_view key);
  bool setData(std::optional<Bytes> value, std::string_view key);
  bool removeObjectForKey(std::string_view key);

  // Fallbacks read when a key holds nothing; kept in memory only. Later registrations add to and
  // replace earlier ones.
  void registerDefaults(const Json& dictionary);
  // Registered values overlaid by stored ones.
  Json dictionaryRepresentation() const;
  // Writes the store now; true when the file holds what is in memory.
  bool synchronize();
  // The file behind this store.
  std::string path() const;

 private:
  struct State;
  void reloadIfSandboxChanged() const;
  bool write();                             // with the mutex held
  Json lookup(std::string_view key) const;  // with the mutex held

  std::string name_;  // empty for the standard store
  mutable std::mutex mutex_;
  mutable std::unique_ptr<State> state_;
};

}  // namespace base
