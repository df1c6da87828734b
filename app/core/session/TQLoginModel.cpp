/*
 * Stores one account and password pair in a keychain item and reads it back. Loading first moves a
 * pair found in the user defaults through the ordinary save, then reads the keychain. The
 * automatic login check uses that same load, so it too can write to both stores.
 */
#include "app/core/session/TQLoginModel.h"

#include "app/core/storage/KZKeychain.h"
#include "platform/base/user_defaults.h"

QV_DEFINE_MODEL(TQLoginModel)

namespace {
constexpr const char* kOldAccountKey = "account";
constexpr const char* kOldPasswordKey = "password";
}  // namespace

bool TQLoginModel::saveLoginInfoWithAccount(const std::string& account,
                                            const std::string& password) {
  if (account.empty() || password.empty()) return false;
  TQLoginModel login;
  login.account = account;
  login.password = password;
  return KZKeychain(kKeychainIdentifier).save(login.dictionary());
}

bool TQLoginModel::deleteLoginInfo() { return KZKeychain(kKeychainIdentifier).deleteItem(); }

std::shared_ptr<TQLoginModel> TQLoginModel::loadLoginInfo() {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  auto oldAccount = defaults.stringForKey(kOldAccountKey);
  auto oldPassword = defaults.stringForKey(kOldPasswordKey);
  // Both entries must be present for a move; since the save refuses empty texts, a pair with an
  // empty half stays in the defaults.
  if (oldAccount && oldPassword) {
    // Removed only once the keychain holds them, so a failed move is tried again next time.
    if (saveLoginInfoWithAccount(*oldAccount, *oldPassword)) {
      defaults.removeObjectForKey(kOldAccountKey);
      defaults.removeObjectForKey(kOldPasswordKey);
      defaults.synchronize();
    }
  }
  // Read whether or not the move worked, so after a failed one the result is whatever the keychain
  // holds.
  auto stored = KZKeychain(kKeychainIdentifier).load();
  if (!stored || !stored->is_object()) return nullptr;
  auto login = std::make_shared<TQLoginModel>();
  login->setValuesForKeys(*stored);
  return login;
}

bool TQLoginModel::shouldAutoLogin() {
  auto login = loadLoginInfo();
  return login && login->account && !login->account->empty() && login->password &&
         !login->password->empty();
}
