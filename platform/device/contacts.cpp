#include "platform/device/contacts.h"

namespace device {
namespace {

// True when `text` holds a CJK ideograph (the names whose order is family name first).
bool hasHan(const std::string& text) {
  for (unsigned char c : text) {
    // UTF-8 lead bytes E4–E9 cover U+4000–U+9FFF, where the common ideographs are.
    if (c >= 0xE4 && c <= 0xE9) return true;
  }
  return false;
}

}  // namespace

std::string fullName(const Contact& contact) {
  if (hasHan(contact.familyName) || hasHan(contact.givenName)) {
    return contact.familyName + contact.middleName + contact.givenName;
  }
  std::string name;
  for (const std::string* part : {&contact.givenName, &contact.middleName, &contact.familyName}) {
    if (part->empty()) continue;
    if (!name.empty()) name += ' ';
    name += *part;
  }
  return name.empty() ? contact.organizationName : name;
}

}  // namespace device
