#pragma once
// One command of the JavaScript bridge's wire protocol: a call (methodName, methodArgs and, when a
// reply is wanted, callbackId) or a reply (returnCallbackId, returnCallbackData). Only set fields
// travel.

#include <optional>
#include <string>

#include "platform/base/value.h"

struct KZJBCommand {
  std::optional<std::string> methodName;
  std::optional<base::Json> methodArgs;
  std::optional<std::string> callbackId;
  std::optional<std::string> returnCallbackId;
  std::optional<base::Json> returnCallbackData;

  // Reads the five keys of a command object; keys that are missing, null or (for the texts) not
  // texts stay unset.
  static KZJBCommand initWhitJson(const base::Json& json);
  static KZJBCommand initWhitMethodName(std::string methodName,
                                        std::optional<base::Json> methodArgs,
                                        std::optional<std::string> callbackId);
  static KZJBCommand initWhitReturnCallbackId(std::string returnCallbackId,
                                              std::optional<base::Json> returnCallbackData);
  // A new object with the set fields only.
  base::Json toJson() const;
};
