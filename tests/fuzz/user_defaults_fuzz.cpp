// A user defaults file as found in the sandbox (written by an older version, damaged, foreign).

#include "platform/base/files.h"
#include "platform/base/sandbox.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"
#include "tests/fuzz/fuzz_target.h"

// Plants the input as a suite's file, opens that suite, asks for four keys through each typed
// getter whatever type is stored, then sets one value on top.
QV_FUZZ_TARGET(user_defaults) {
  const std::string path = base::Sandbox::preferences() + "/fuzz.suite.plist";
  // Comes before the defaults are constructed, so they find the input in place.
  if (!base::files::writeAtomically(path, input)) return;
  {
    base::UserDefaults defaults("fuzz.suite");
    for (const char* key : {"userkey", "areaid", "version", "list"}) {
      (void)defaults.objectForKey(key);
      (void)defaults.integerForKey(key);
      (void)defaults.doubleForKey(key);
      (void)defaults.boolForKey(key);
      (void)defaults.stringForKey(key);
      (void)defaults.dateForKey(key);
      (void)defaults.dataForKey(key);
      (void)defaults.arrayForKey(key);
      (void)defaults.dictionaryForKey(key);
    }
    defaults.setString("again", "userkey");
  }
  // The block above has ended the defaults' life, so their destructor cannot run after the
  // removal.
  base::files::removeItem(path);
}
