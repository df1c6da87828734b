/*
 * Keeps an address book in a JSON file and answers permission requests with a preset reply. The
 * permission changes at once on the caller's thread, while the completion runs later on a serial
 * queue. Contacts are not cached: fetching and adding both go through readContacts, which parses
 * the file anew, and setContacts rewrites it whole.
 */
#include "platform/device/standin/contacts_stand_in.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/base/dispatch_queue.h"
#include "platform/device/resources.h"

namespace device {
namespace {

base::Error contactsDeniedError() {
  return base::Error(kContactsErrorDomain, kContactsErrorAuthorizationDenied, "没有权限访问通讯录");
}

}  // namespace

ContactsStandIn::ContactsStandIn() : queue_(base::DispatchQueue::createSerial(kQueueLabel)) {}

ContactsStandIn::~ContactsStandIn() = default;

std::string ContactsStandIn::fixturePath() { return deviceDataDirectory() + "/Contacts.json"; }

ContactsAuthorization ContactsStandIn::authorizationStatus() const { return status_; }

// Only an undetermined status takes the user's answer; one already settled is reported again as it
// stands. Each call counts, even when nothing is left to ask.
void ContactsStandIn::requestAccess(AccessCompletion completion) {
  ++accessRequests_;
  if (status_ == ContactsAuthorization::NotDetermined) {
    status_ = userAllows_ ? ContactsAuthorization::Authorized : ContactsAuthorization::Denied;
  }
  bool granted = status_ == ContactsAuthorization::Authorized;
  // `granted` is captured by value, so changing the status before the queue gets here does not
  // alter this answer.
  queue_->async([completion = std::move(completion), granted] {
    if (!completion) return;
    if (granted) {
      completion(true, std::nullopt);
    } else {
      completion(false, contactsDeniedError());
    }
  });
}

ContactStore::FetchResult ContactsStandIn::fetchAllContacts() const {
  if (status_ != ContactsAuthorization::Authorized) return {{}, contactsDeniedError()};
  return readContacts();
}

ContactStore::FetchResult ContactsStandIn::readContacts() {
  std::ifstream in(fixturePath());
  // A file that cannot be opened counts as an empty address book, not as an error.
  if (!in) return {};
  auto rows = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, malformed text gives a discarded value, which is no array either, so
  // broken JSON and a wrong top-level type end in the same error.
  if (!rows.is_array()) {
    return {{}, base::Error(kContactsErrorDomain, kContactsErrorCommunication, "通讯录无法读取")};
  }
  FetchResult result;
  for (const auto& row : rows) {
    if (!row.is_object()) continue;
    Contact contact;
    // The fallback number counts the contacts kept so far, not the rows: in [{}, 5, {}] the 5 is
    // skipped and the objects become contact-1 and contact-2.
    contact.identifier =
        row.value("identifier", "contact-" + std::to_string(result.contacts.size() + 1));
    contact.givenName = row.value("givenName", "");
    contact.familyName = row.value("familyName", "");
    contact.middleName = row.value("middleName", "");
    contact.organizationName = row.value("organizationName", "");
    if (auto numbers = row.find("phoneNumbers"); numbers != row.end() && numbers->is_array()) {
      for (const auto& number : *numbers) {
        if (number.is_object())
          contact.phoneNumbers.push_back({number.value("label", ""), number.value("number", "")});
      }
    }
    result.contacts.push_back(std::move(contact));
  }
  return result;
}

void ContactsStandIn::setContacts(const std::vector<Contact>& contacts) {
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& contact : contacts) {
    nlohmann::json numbers = nlohmann::json::array();
    for (const auto& number : contact.phoneNumbers)
      numbers.push_back({{"label", number.label}, {"number", number.number}});
    rows.push_back({{"identifier", contact.identifier},
                    {"givenName", contact.givenName},
                    {"familyName", contact.familyName},
                    {"middleName", contact.middleName},
                    {"organizationName", contact.organizationName},
                    {"phoneNumbers", numbers}});
  }
  std::ofstream(fixturePath()) << rows.dump(2);
}

void ContactsStandIn::addContact(Contact contact) {
  auto book = readContacts().contacts;
  // Numbered by book size: with two contacts stored, the new one becomes contact-3.
  if (contact.identifier.empty()) contact.identifier = "contact-" + std::to_string(book.size() + 1);
  book.push_back(std::move(contact));
  setContacts(book);
}

void ContactsStandIn::setAuthorizationStatus(ContactsAuthorization status) { status_ = status; }

void ContactsStandIn::setUserAllowsAccess(bool allows) { userAllows_ = allows; }

void ContactsStandIn::flush() {
  // The queue is serial, so this empty task runs after every completion queued before it.
  queue_->sync([] {});
}

}  // namespace device
