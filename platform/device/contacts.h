#pragma once
// The phone's address book: permission, and every contact with its name and phone numbers.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/error.h"

namespace device {

enum class ContactsAuthorization { NotDetermined, Restricted, Denied, Authorized };

inline constexpr const char* kContactsErrorDomain = "CNErrorDomain";
inline constexpr long kContactsErrorCommunication = 1;
inline constexpr long kContactsErrorAuthorizationDenied = 100;

struct LabeledPhoneNumber {
  std::string label;   // "mobile", "home", …
  std::string number;  // as the owner typed it: "+86 138-0013-8000"
};

struct Contact {
  std::string identifier;
  std::string givenName;
  std::string familyName;
  std::string middleName;
  std::string organizationName;
  std::vector<LabeledPhoneNumber> phoneNumbers;  // in their stored order
};

// The full name as the phone's contact formatter writes it: a Chinese name family name first
// without a space ("张三"), any other given, middle and family names joined by spaces; the
// organisation when there is no name; empty when there is neither.
std::string fullName(const Contact& contact);

class ContactStore {
 public:
  using AccessCompletion =
      std::function<void(bool granted, const std::optional<base::Error>& error)>;
  struct FetchResult {
    std::vector<Contact> contacts;
    std::optional<base::Error> error;
  };

  virtual ~ContactStore() = default;
  virtual ContactsAuthorization authorizationStatus() const = 0;
  // Asks the user while the status is not determined. `completion` runs on a queue of the store's,
  // not on the main loop.
  virtual void requestAccess(AccessCompletion completion) = 0;
  // Every contact, in the store's order; an error when access is not granted or the store cannot be
  // read. Synchronous.
  virtual FetchResult fetchAllContacts() const = 0;
};

}  // namespace device
