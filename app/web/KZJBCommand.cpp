/*
 * Converts commands between JSON and a struct whose fields may each be unset. initWhitJson reads a
 * command, the two other builders fill the fields of a call or of a reply, and toJson writes a key
 * just for the fields that are set.
 */
#include "app/web/KZJBCommand.h"

namespace {

// A value of another type counts as absent and is not converted: a callbackId of 7 gives nullopt,
// not "7".
std::optional<std::string> textAt(const base::Json& json, const char* key) {
  auto found = json.find(key);
  if (found == json.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// Any type is accepted, but an explicit null reads as absent; false, 0 and an empty array are
// kept.
std::optional<base::Json> valueAt(const base::Json& json, const char* key) {
  auto found = json.find(key);
  if (found == json.end() || found->is_null()) return std::nullopt;
  return *found;
}

}  // namespace

KZJBCommand KZJBCommand::initWhitJson(const base::Json& json) {
  // An array or a plain value gives a command with no field set, not an error.
  if (!json.is_object()) return {};
  return {.methodName = textAt(json, "methodName"),
          .methodArgs = valueAt(json, "methodArgs"),
          .callbackId = textAt(json, "callbackId"),
          .returnCallbackId = textAt(json, "returnCallbackId"),
          .returnCallbackData = valueAt(json, "returnCallbackData")};
}

KZJBCommand KZJBCommand::initWhitMethodName(std::string methodName,
                                            std::optional<base::Json> methodArgs,
                                            std::optional<std::string> callbackId) {
  return {.methodName = std::move(methodName),
          .methodArgs = std::move(methodArgs),
          .callbackId = std::move(callbackId)};
}

KZJBCommand KZJBCommand::initWhitReturnCallbackId(std::string returnCallbackId,
                                                  std::optional<base::Json> returnCallbackData) {
  return {.returnCallbackId = std::move(returnCallbackId),
          .returnCallbackData = std::move(returnCallbackData)};
}

base::Json KZJBCommand::toJson() const {
  // Starts as an object, so a command without fields becomes {} and not null.
  base::Json json = base::Json::object();
  if (methodName) json["methodName"] = *methodName;
  if (methodArgs) json["methodArgs"] = *methodArgs;
  if (callbackId) json["callbackId"] = *callbackId;
  if (returnCallbackId) json["returnCallbackId"] = *returnCallbackId;
  if (returnCallbackData) json["returnCallbackData"] = *returnCallbackData;
  return json;
}
