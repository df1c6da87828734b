#pragma once
// Keyboard presses beyond plain typing (ViewDriver::typeText types through the keyboard): the
// return key, an input method's composition, and taps on the keyboard's own keys.
//
//   qvtest::composeText(driver, {"zh", "zhang"}, "张");
//   qvtest::pressReturn(driver);

#include <string>
#include <vector>

namespace qvtest {

class ViewDriver;

// Each fails the test and answers false when the keyboard is not up for an input.
bool pressReturn(ViewDriver& driver);
// Types the stages of a composition (the pinyin as it grows) as marked text, then picks
// `candidate`; an empty candidate leaves the composition open.
bool composeText(ViewDriver& driver, const std::vector<std::string>& stages,
                 const std::string& candidate);
// Taps the keyboard key titled `title` ("q", "⌫", "空格", the return key's title …) with a finger.
bool tapKey(ViewDriver& driver, const std::string& title);

}  // namespace qvtest
