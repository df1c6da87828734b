#pragma once
// Tests of the per-request client and its catalogue: one loopback server plays every server role
// under its own host name, so a request's Host header tells which role it went to; the network
// reads as Wi-Fi; the device identifier is fixed.
//
// Catalogue tests describe each endpoint by what must reach the server (role, path, method code,
// the endpoint's own parameters) and expectEndpoint checks it twice: signed in as a dealer with a
// stored device id (address, verb, headers, every parameter and the identity the code adds), and
// with nobody signed in and no device id (whether the device registration goes first and which
// identity the code adds then). What each method code puts on the wire is this file's own table.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "platform/base/error.h"
#include "platform/base/value_types.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace apitest {

using Params = std::vector<std::pair<std::string, std::string>>;

inline constexpr const char* kUserKey = "UK-7f3a";
inline constexpr long long kUserId = 1001;
inline constexpr long long kStoredDeviceId = 42;
// What the sandbox's registration answers.
inline constexpr long long kRegisteredDeviceId = 77;
inline constexpr const char* kOkAnswer = R"({"returncode":0,"message":"ok","result":{}})";
// "secret1" as MD5, then triple DES: the password field of sign-in and account requests.
inline constexpr const char* kSecret1 = "xoDfzrTfldo1jdE0rZ7GtoyWipk1B/50ntofqIyINJ9E9ZckdcUmpg==";

// One exchange of a client as its finish block saw it.
struct Outcome {
  int finishCalls = 0;
  std::optional<base::Error> error;
  std::string data;  // data() during the finish block
};

// One endpoint as the server must receive it.
struct EndpointCase {
  std::string name;
  std::function<void(APIHelper&)> call;
  APIServers::Role server;
  std::string path;  // prefix and file as sent
  int code;
  Params params;  // the endpoint's own parameters, decoded, in any order
  // Parameters read from the signed-in user differ with nobody signed in; the file or code of
  // some endpoints depends on the user type, which the signed-out pass cannot share.
  std::optional<Params> signedOutParams;
  bool checkSignedOut = true;
};

class APIHelperTest : public qvtest::NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The loopback address the role's host name reaches ("http://api.qv.test:<port>").
  std::string addressOf(APIServers::Role role) const;
  std::string hostHeaderOf(APIServers::Role role) const;

  // A fresh client whose finish block records into `outcome`.
  APIHelper::Ptr recordingClient(Outcome& outcome);
  // Pumps the main loop until the finish block has run.
  bool finished(const Outcome& outcome, double seconds = 10);

  // Signs in a user of `type` with kUserKey and kUserId.
  static void signIn(long long type = 1);
  static void signOut();
  static void storeDeviceId(long long id);

  // The checks of one catalogue endpoint (see the file comment).
  void expectEndpoint(const EndpointCase& endpoint);
  // The multipart upload of an endpoint: text parts, the image part, code 4's identity.
  void expectUpload(const std::string& name, const std::function<void(APIHelper&)>& call,
                    const std::string& path, const Params& params, const base::Bytes& image);
  // The endpoint's request as it reached the server (the last one), with the checks of the
  // signed-in pass; for the tests of a rule beyond the table.
  qvtest::ReceivedRequest sendSignedIn(const std::function<void(APIHelper&)>& call);

  qvtest::TestServer server;

 private:
  void expectSignedIn(const EndpointCase& endpoint);
  void expectSignedOut(const EndpointCase& endpoint);
};

// A request's parameters: the query of a GET, the form of a POST, the text parts of a multipart.
Params receivedParams(const qvtest::ReceivedRequest& request);
// Sorted by key, for comparisons that ignore order.
Params sorted(Params params);
// The value of `key` in `params`; absent when missing.
std::optional<std::string> valueOf(const Params& params, std::string_view key);
// What the udid text decrypts to: "<bundle id>_<device identifier>|<seconds>|<device id>".
std::optional<std::string> udidPlainText(const std::string& udid);
// The device id at the end of a udid text; absent when it does not read as one.
std::optional<long long> deviceIdInUdid(const std::string& udid);

}  // namespace apitest
