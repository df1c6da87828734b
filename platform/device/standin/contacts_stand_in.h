#pragma once
// The Linux address book: the contacts of a fixture file in the sandbox (<sandbox>/Device/
// Contacts.json, an array of {"givenName", "familyName", "middleName", "organizationName",
// "phoneNumbers": [{"label", "number"}]}), no file meaning an empty address book. Hooks set the
// permission, the user's answer and the contacts.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/contacts.h"

namespace base {
class DispatchQueue;
}

namespace device {

class ContactsStandIn final : public ContactStore {
 public:
  static constexpr const char* kQueueLabel = "contacts.access";

  ContactsStandIn();
  ~ContactsStandIn() override;

  // ContactStore
  ContactsAuthorization authorizationStatus() const override;
  void requestAccess(AccessCompletion completion) override;
  FetchResult fetchAllContacts() const override;

  // ---- Hooks ----
  static std::string fixturePath();
  // Writes the fixture file.
  void setContacts(const std::vector<Contact>& contacts);
  // Adds a contact after the others, whatever the permission; one without an identifier gets the
  // next of "contact-N".
  void addContact(Contact contact);
  void setAuthorizationStatus(ContactsAuthorization status);
  // The user's answer to the access question (allowed by default).
  void setUserAllowsAccess(bool allows);
  // Waits until the answers given so far have run on the store's queue.
  void flush();

  int accessRequestCount() const { return accessRequests_; }

 private:
  // The fixture's contacts; an error when the file is not a list.
  static FetchResult readContacts();

  std::shared_ptr<base::DispatchQueue> queue_;
  ContactsAuthorization status_ = ContactsAuthorization::NotDetermined;
  bool userAllows_ = true;
  int accessRequests_ = 0;
};

}  // namespace device
