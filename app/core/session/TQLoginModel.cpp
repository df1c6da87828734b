#include "app/core/session/TQLoginModel.h"

#include "app/core/storage/KZKeychain.h"
#include "platform/base/text.h"
#include "platform/base/user_defaults.h"

QV_DEFINE_MODEL(TQLoginModel)

namespace {
constexpr const char* kOldAccountKey = "account";
constexpr const char* kOldPasswordKey = "password";
}  // namespace

bool TQLoginModel::saveLoginInfoWithAccount(const std::string& account,
                                            const std::string& password) {
  const std::string trimmed = base::trimWhitespace(account);
  if (trimmed.empty() || password.empty()) return false;
  TQLoginModel login;
  login.account = trimmed;
  login.password = password;
  return KZKeychain(kKeychainIdentifier).save(login.dictionary());
}

void TQLoginModel::deleteLoginInfo() { KZKeychain(kKeychainIdentifier).deleteItem(); }

std::shared_ptr<TQLoginModel> TQLoginModel::loadLoginInfo() {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  auto oldAccount = defaults.stringForKey(kOldAccountKey);
  auto oldPassword = defaults.stringForKey(kOldPasswordKey);
  if (oldAccount && oldPassword) {
    // Removed only once the keychain holds them, so a failed move is tried again next time.
    if (saveLoginInfoWithAccount(*oldAccount, *oldPassword)) {
      defaults.removeObjectForKey(kOldAccountKey);
      defaults.removeObjectForKey(kOldPasswordKey);
    }
  }
  auto stored = KZKeychain(kKeychainIdentifier).load();
  if (!stored || !stored->is_object()) return nullptr;
  auto login = std::make_shared<TQLoginModel>();
  login->setValuesForKeys(*stored);
  return login;
}
