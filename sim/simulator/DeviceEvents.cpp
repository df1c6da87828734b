#include "sim/simulator/DeviceEvents.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/device/application_intake.h"
#include "platform/device/contacts.h"
#include "platform/device/feedback.h"
#include "platform/device/location.h"
#include "platform/device/permissions.h"
#include "platform/device/resources.h"
#include "platform/device/services.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/contacts_stand_in.h"
#include "platform/device/standin/feedback_stand_in.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/permissions_stand_in.h"
#include "platform/device/standin/share_stand_in.h"
#include "platform/device/standin/speech_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/system_screens_stand_in.h"
#include "platform/device/standin/telephony_stand_in.h"
#include "sim/simulator/CommandWords.h"

namespace sim {
namespace {

using Words = std::vector<std::string>;

// Builds the usage text from the event's row in the table, so the two cannot drift apart. The
// blank is added only when the event takes arguments: "usage: share CODE|close", but "usage:
// resign".
std::string usageOf(const std::string& name) {
  for (const auto& event : deviceEvents()) {
    if (name == event.name)
      return std::string("usage: ") + event.name + (*event.arguments ? " " : "") + event.arguments;
  }
  return "unknown event " + name;
}

// Goes by the value and not the spelling: "3", "3.0" and "3e0" all give 3, while "3.5" differs
// from its floor and gives nullopt.
std::optional<long> integerWord(const std::string& word) {
  auto number = numberWord(word);
  if (!number || std::floor(*number) != *number) return std::nullopt;
  return static_cast<long>(*number);
}

// Two digits make one byte, in either case: "0aFF" gives 10 and 255. An empty word, an odd length
// such as "abc" or one wrong digit refuses the whole word, so no partial result comes back.
std::optional<std::vector<unsigned char>> hexBytes(const std::string& hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit is the high half of the byte: "7b" is 7 * 16 + 11 = 123.
    bytes.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return bytes;
}

// The optional words count by position, so an alert needs an EXT before it, if only "". The line
// push 3 4 123 "new" gives {"t": 3, "st": 4, "args": {"ext": "123"}, "aps": {"alert": "new"}}; EXT
// stays a string even when it looks like a number.
std::string push(device::ApplicationIntake& intake, const Words& words) {
  if (words.size() < 3 || words.size() > 5) return usageOf("push");
  auto type = integerWord(words[1]), subtype = integerWord(words[2]);
  if (!type || !subtype) return "push: the type and subtype are whole numbers";
  base::Json payload = {{"t", *type}, {"st", *subtype}};
  // The keys are added only when their words are given, so a short command sends a payload without
  // "args" or "aps" and not one with empty values.
  if (words.size() > 3) payload["args"] = {{"ext", words[3]}};
  if (words.size() > 4) payload["aps"] = {{"alert", words[4]}};
  intake.receiveRemoteNotification(payload, true);
  return {};
}

// A type that the application has not published is still delivered, with nothing but the type and
// any title from the command.
std::string shortcut(device::ApplicationIntake& intake, const Words& words) {
  if (words.size() < 2 || words.size() > 3) return usageOf("shortcut");
  device::ShortcutItem item{.type = words[1]};
  // A shortcut the application published carries its own title.
  for (const auto& published : device::Services::application()->shortcutItems())
    if (published.type == item.type) item = published;
  // Has to follow the lookup, which replaces the whole item and would otherwise overwrite the
  // title given in the command.
  if (words.size() == 3) item.localizedTitle = words[2];
  intake.chooseShortcut(item);
  return {};
}

// The limits themselves are accepted, so 90 and -180 pass. Both words are known to be numbers
// before their values are compared, and nothing moves unless both are in range.
std::string location(const Words& words) {
  if (words.size() != 3) return usageOf("location");
  auto latitude = numberWord(words[1]), longitude = numberWord(words[2]);
  if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
    return "location: a latitude within ±90 and a longitude within ±180";
  device::StandIns::location().moveTo({*latitude, *longitude});
  return {};
}

// A picture file, or the name of one of the camera's samples ("sample_02_side").
std::string pictureFile(const std::string& word) {
  // Taking an error code keeps the file checks from throwing on a path that cannot be examined;
  // such a path just counts as no file.
  std::error_code error;
  if (std::filesystem::is_regular_file(word, error)) return word;
  // The empty extension comes first, so a sample can be named with or without its own:
  // "sample_02_side" is tried as written, then with .png, then with .jpg. The first file found
  // wins.
  for (const char* extension : {"", ".png", ".jpg"}) {
    const std::string sample = device::resourcesDirectory() + "/camera/" + word + extension;
    if (std::filesystem::is_regular_file(sample, error)) return sample;
  }
  return word;
}

// The picture is looked up first and then queued. A refusal is reported with the word as typed,
// not with the path it was resolved to.
std::string camera(const Words& words) {
  if (words.size() != 3 || words[1] != "picture") return usageOf("camera");
  if (!device::StandIns::camera().queuePicture(pictureFile(words[2])))
    return "camera: no picture file (.jpg, .png, .gif) or camera sample named " + words[2];
  return {};
}

std::string album(const Words& words) {
  if (words.size() != 3 || words[1] != "add") return usageOf("album");
  if (!device::StandIns::photoLibrary().addPhoto(pictureFile(words[2])))
    return "album: no picture file (.jpg, .png, .gif) or camera sample named " + words[2];
  return {};
}

// The answer word is checked before the kind, so a wrong answer gives the usage text and an
// unknown kind gives the list of kinds.
std::string permission(const Words& words) {
  static const std::pair<const char*, device::PermissionKind> kinds[] = {
      {"camera", device::PermissionKind::Camera},
      {"album", device::PermissionKind::PhotoLibrary},
      {"microphone", device::PermissionKind::Microphone},
  };
  if (words.size() != 3 || (words[2] != "allow" && words[2] != "deny"))
    return usageOf("permission");
  const bool allow = words[2] == "allow";
  // The address book asks through its own store, not the media permissions.
  if (words[1] == "contacts") {
    device::StandIns::contacts().setUserAllowsAccess(allow);
    return {};
  }
  for (const auto& [name, kind] : kinds) {
    if (words[1] != name) continue;
    device::StandIns::permissions().answer(kind, allow);
    return {};
  }
  return "permission: the kinds are camera, album, microphone and contacts";
}

// Each word after the event name is passed on as a text of its own, so a phrase with blanks has to
// be quoted to stay in one piece.
std::string speech(const Words& words) {
  if (words.size() < 2) return usageOf("speech");
  if (!device::StandIns::speech().speak({words.begin() + 1, words.end()}))
    return "speech: no recogniser is listening (start the voice input first)";
  return {};
}

std::string message(const Words& words) {
  static const std::pair<const char*, device::MessageComposeResult> results[] = {
      {"sent", device::MessageComposeResult::Sent},
      {"failed", device::MessageComposeResult::Failed},
      {"cancelled", device::MessageComposeResult::Cancelled},
  };
  if (words.size() != 2) return usageOf("message");
  for (const auto& [name, result] : results) {
    if (words[1] != name) continue;
    // The result word is matched first, so a misspelt result gives the usage text even when no
    // composer is showing.
    if (!device::StandIns::messageComposer().finish(result))
      return "message: no message composer is showing";
    return {};
  }
  return usageOf("message");
}

// At least one number is required, and each further word adds another under the same "mobile"
// label. The whole name goes into the given name, so a name with blanks needs quotes.
std::string contacts(const Words& words) {
  if (words.size() < 4 || words[1] != "add") return usageOf("contacts");
  // A quoted word with nothing in it still counts as a word, so the size check above does not
  // catch an empty name.
  if (words[2].empty()) return "contacts: the contact needs a name";
  device::Contact contact{.givenName = words[2]};
  for (auto number = words.begin() + 3; number != words.end(); ++number)
    contact.phoneNumbers.push_back({"mobile", *number});
  device::StandIns::contacts().addContact(std::move(contact));
  return {};
}

// The word "close" is tested before the number and answers with no code at all, which keeps it
// distinct from every numeric answer, 0 included.
std::string share(const Words& words) {
  if (words.size() != 2) return usageOf("share");
  if (words[1] == "close") {
    device::StandIns::share().answerShare(std::nullopt);
    return {};
  }
  auto code = integerWord(words[1]);
  if (!code) return usageOf("share");
  device::StandIns::share().answerShare(static_cast<int>(*code));
  return {};
}

// Works in both directions: with a word it sets the pasteboard, without one it writes the current
// text to pasteboard.txt in the output directory, where a script can read it. A pasteboard without
// a string gives an empty file.
std::string pasteboard(const Words& words, const std::filesystem::path& output) {
  if (words.size() > 2) return usageOf("pasteboard");
  auto& board = device::StandIns::pasteboard();
  if (words.size() == 2) {
    board.setString(words[1]);
    return {};
  }
  // A failure to create the directory is not reported here, because the write below then fails as
  // well and its message names the path.
  std::error_code ignored;
  std::filesystem::create_directories(output, ignored);
  const std::string path = (output / "pasteboard.txt").string();
  base::Error error;
  if (!base::files::writeAtomically(path, board.string().value_or(""), &error))
    return "pasteboard: cannot write " + path + ": " + error.description;
  return {};
}

// The events without a word of their own to check.
std::string plain(device::ApplicationIntake& intake, const std::string& name) {
  if (name == "resign") {
    intake.resignActive();
  } else if (name == "activate") {
    intake.becomeActive();
  } else if (name == "background") {
    intake.enterBackground();
  } else if (name == "foreground") {
    intake.enterForeground();
  } else if (name == "call-answered") {
    auto& telephony = device::StandIns::telephony();
    const auto state = telephony.currentCallState();
    // Only a call that is dialling or ringing can be answered; in any other state the command is
    // refused and the call is left as it was.
    if (state != device::CallState::Dialing && state != device::CallState::Incoming)
      return "call-answered: no call is dialling or ringing";
    telephony.connect();
  } else if (name == "call-ended") {
    device::StandIns::telephony().hangUp();
  } else if (name == "location-failure") {
    device::StandIns::location().failLocation(
        base::Error(device::kLocationErrorDomain, device::kLocationErrorLocationUnknown));
  } else if (name == "low-memory") {
    intake.receiveMemoryWarning();
  } else if (name == "feedback-fail") {
    device::StandIns::feedback().failNextPost(
        base::Error(device::kFeedbackErrorDomain, device::kFeedbackErrorNetwork));
  } else {
    // The caller has already checked the name against the table, so this is reached only by an
    // event that has a row but no branch.
    return "unknown event " + name;
  }
  return {};
}

}  // namespace

// The list is built on the first call and lives until the program ends, so references to it stay
// valid. In each row the argument pattern follows the name and is what the usage text shows; it is
// empty for events that take no words, which plain handles.
const std::vector<DeviceEvent>& deviceEvents() {
  static const std::vector<DeviceEvent> events = {
      {"push", "T ST [EXT [ALERT]]", "3 4 123 \"新的车源\"", "Push…"},
      {"link", "URL", "tesmarin://", "Open link…"},
      {"shortcut", "TYPE [TITLE]", "search", "Home-screen shortcut…"},
      {"resign", "", "", "Resign active"},
      {"activate", "", "", "Become active"},
      {"background", "", "", "To the background"},
      {"foreground", "", "", "To the foreground"},
      {"call-incoming", "NUMBER", "13800138000", "Incoming call…"},
      {"call-answered", "", "", "Call answered"},
      {"call-ended", "", "", "Call ended"},
      {"location", "LATITUDE LONGITUDE", "39.9042 116.4074", "Location fix…"},
      {"location-failure", "", "", "Location failure"},
      {"low-memory", "", "", "Low-memory warning"},
      {"push-token", "HEX", "0123456789abcdef0123456789abcdef", "Push token…"},
      {"camera", "picture PICTURE", "picture sample_02_side", "Camera picture…"},
      {"album", "add PICTURE", "add sample_04_dusk", "Add to photo library…"},
      {"permission", "camera|album|microphone|contacts allow|deny", "camera allow",
       "Permission answer…"},
      {"speech", "TEXT [TEXT…]", "\"白色宝马\"", "Speech result…"},
      {"message", "sent|failed|cancelled", "sent", "Text message finished…"},
      {"contacts", "add NAME NUMBER [NUMBER…]", "add 张三 13800138000", "Add a contact…"},
      {"share", "CODE|close", "200", "Share answer…"},
      {"app", "install|remove SCHEME", "install weixin", "Install an application…"},
      {"feedback-reply", "TEXT", "\"您好，已为您处理\"", "Feedback reply…"},
      {"feedback-fail", "", "", "Feedback post fails"},
      {"pasteboard", "[TEXT]", "\"13800138000\"", "Pasteboard…"},
  };
  return events;
}

// Compares the name exactly, case included, and says nothing about whether the arguments are
// right.
bool isDeviceEvent(const std::string& name) {
  const auto& events = deviceEvents();
  return std::any_of(events.begin(), events.end(),
                     [&name](const DeviceEvent& event) { return name == event.name; });
}

// Checks from the general to the particular: a word at all, a known name, an application that
// takes events, then the event's own words. Most handlers report the first problem they find
// before they change anything.
std::string deliverDeviceEvent(const Words& words, const std::filesystem::path& output) {
  if (words.empty()) return "no event";
  const std::string& name = words[0];
  if (!isDeviceEvent(name)) return "unknown event " + name;
  auto intake = device::Services::applicationIntake();
  if (!intake) return name + ": the application in use takes no events";
  if (name == "push") return push(*intake, words);
  if (name == "shortcut") return shortcut(*intake, words);
  if (name == "location") return location(words);
  if (name == "camera") return camera(words);
  if (name == "album") return album(words);
  if (name == "permission") return permission(words);
  if (name == "speech") return speech(words);
  if (name == "message") return message(words);
  if (name == "contacts") return contacts(words);
  if (name == "share") return share(words);
  if (name == "app") {
    if (words.size() != 3 || (words[1] != "install" && words[1] != "remove")) return usageOf(name);
    if (words[1] == "install")
      device::StandIns::application().installApplication(words[2]);
    else
      device::StandIns::application().removeApplication(words[2]);
    return {};
  }
  if (name == "pasteboard") return pasteboard(words, output);
  // These four take exactly one word, so they share a single size check; text with blanks has to
  // be quoted.
  if (name == "link" || name == "call-incoming" || name == "push-token" ||
      name == "feedback-reply") {
    if (words.size() != 2) return usageOf(name);
    if (name == "link") {
      intake->openURLFromApplication(words[1], "com.example.browser");
    } else if (name == "call-incoming") {
      device::StandIns::telephony().ringIncoming(words[1]);
    } else if (name == "feedback-reply") {
      device::StandIns::feedback().addSupportReply(words[1]);
    } else {
      // The digits are decoded in full before delivery, so the application never sees part of a
      // token.
      auto token = hexBytes(words[1]);
      if (!token) return "push-token: an even number of hexadecimal digits";
      intake->deliverDeviceToken(*token);
    }
    return {};
  }
  // Every event still left takes no arguments, so an extra word is refused here and plain needs
  // only the name.
  if (words.size() != 1) return usageOf(name);
  return plain(*intake, name);
}

// The split error has to be looked at first: a failed split leaves no words, which would otherwise
// come back as "no event". A blank or comment line does give "no event".
std::string deliverDeviceEventLine(const std::string& line, const std::filesystem::path& output) {
  CommandWords split = splitCommandWords(line);
  return split.error.empty() ? deliverDeviceEvent(split.words, output) : split.error;
}

}  // namespace sim
