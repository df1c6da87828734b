// The web host's wire: whole messages in order across a socket pair, descriptors going with them,
// the other end's close, and the JSON forms of what pages report.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/net/errors.h"
#include "platform/web/wire.h"
#include "tests/support/base/test_environment.h"

namespace {

using base::files::FileDescriptor;
using web::wire::Channel;

// Entry i of descriptorContents belongs to entry i of messages; a message that came without a
// descriptor leaves an empty string there, so the two lists stay equally long.
struct Heard {
  std::vector<base::Json> messages;
  std::vector<std::string> descriptorContents;
  int closes = 0;
};

// A channel pair: `near` sends, `far` records into `heard`.
struct ChannelPair {
  // A receiver passed in replaces the recording, so heard.messages then stays empty, while closes
  // are still counted. The callbacks capture `this`, so a pair has to stay where it was built.
  explicit ChannelPair(Channel::Receiver onFar = nullptr) {
    int ends[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    near = std::make_unique<Channel>(
        FileDescriptor(ends[0]), [](auto&&...) {}, [] {});
    far = std::make_unique<Channel>(
        FileDescriptor(ends[1]),
        onFar ? std::move(onFar)
              : [this](const base::Json& message, FileDescriptor fd) { record(message, fd); },
        [this] { ++heard.closes; });
  }
  void record(const base::Json& message, const FileDescriptor& fd) {
    heard.messages.push_back(message);
    std::string contents(16, '\0');
    // Reads from offset 0 whatever the file position is. The sender's write left the position,
    // which the passed descriptor shares, behind the last byte, so a plain read would find
    // nothing. The 16-byte buffer is then cut to what was read: 6 bytes for "pixels".
    if (fd) contents.resize(static_cast<size_t>(pread(fd.get(), contents.data(), 16, 0)));
    heard.descriptorContents.push_back(fd ? contents : "");
  }
  // Declared before the channels and so destroyed after them: a callback that runs while they are
  // torn down still finds it.
  Heard heard;
  std::unique_ptr<Channel> near;
  std::unique_ptr<Channel> far;
};

TEST(WireChannel, MessagesArriveWholeInOrderWithTheirDescriptorsAndTheCloseIsHeardOnce) {
  ChannelPair pair;
  // Longer than the socket's buffer: it goes out in pieces while the loop runs.
  const std::string big(3 << 20, 'x');
  FileDescriptor memory(memfd_create("wire-test", MFD_CLOEXEC));
  ASSERT_EQ(write(memory.get(), "pixels", 6), 6);
  // 3 << 20 is 3,145,728 bytes. The next two messages are sent while this one is still on its way,
  // so they show that nothing overtakes it or lands in its middle.
  pair.near->send({{"n", 1}, {"big", big}});
  // Only the descriptor's number is passed; `memory` stays the owner and keeps the file open to
  // the end of the test.
  pair.near->send({{"n", 2}}, memory.get());
  // Bytes a page gave that are not UTF-8 cannot stop the wire.
  pair.near->send({{"n", 3}, {"text", "ok \xff"}});
  ASSERT_TRUE(qvtest::runUntil([&] { return pair.heard.messages.size() == 3; }, 10));

  EXPECT_EQ(pair.heard.messages[0]["n"], 1);
  EXPECT_EQ(pair.heard.messages[0]["big"].get<std::string>().size(), big.size());
  EXPECT_EQ(pair.heard.messages[1]["n"], 2);
  // Only the second message carried a descriptor, so this also shows that it was not handed over
  // with a neighbouring one.
  EXPECT_EQ(pair.heard.descriptorContents, (std::vector<std::string>{"", "pixels", ""}));
  // The byte FF never occurs in UTF-8. It comes back as U+FFFD, the replacement character, whose
  // UTF-8 form is EF BF BD; the text around it is kept.
  EXPECT_EQ(pair.heard.messages[2]["text"], "ok \xEF\xBF\xBD");

  pair.near.reset();
  ASSERT_TRUE(qvtest::runUntil([&] { return pair.heard.closes > 0; }, 10));
  // The wait above stops at the first close. Running what is still queued gives a second one the
  // chance to show up in the count.
  qvtest::drainMainLoop();
  EXPECT_EQ(pair.heard.closes, 1);
  EXPECT_FALSE(pair.far->isOpen());
}

// A host that reports and then exits: the report is still heard, though a send found the other end
// gone first, and the close comes after it, once, from the main loop.
TEST(WireChannel, ASendThatFindsTheOtherEndGoneStillHearsWhatItSentBefore) {
  ChannelPair pair;
  pair.near->send({{"n", 1}});
  pair.near->send({{"n", 2}});
  // The main loop has not run since the sends, so the far end has yet to deliver either message
  // when its peer goes away.
  pair.near.reset();
  pair.far->send({{"ask", "too late"}});
  // A second send after the first has already met the closed end: two failures in a row must still
  // lead to a single close.
  pair.far->send({{"ask", "later still"}});
  EXPECT_EQ(pair.heard.closes, 0) << "not inside the caller's call";
  ASSERT_TRUE(qvtest::runUntil([&] { return pair.heard.closes > 0; }, 10));
  qvtest::drainMainLoop();
  ASSERT_EQ(pair.heard.messages.size(), 2u);
  EXPECT_EQ(pair.heard.messages[0]["n"], 1);
  EXPECT_EQ(pair.heard.messages[1]["n"], 2);
  EXPECT_EQ(pair.heard.closes, 1);
  EXPECT_FALSE(pair.far->isOpen());
}

// The handler for message 1 waits in a nested main loop until message 2 has been handled. A
// channel that held messages back until its handler returned would let that wait time out and
// leave nestedSawSecond false.
TEST(WireChannel, AHandlerThatRunsTheMainLoopHearsTheNextMessagesMeanwhileAndInOrder) {
  std::vector<int> order;
  bool nestedSawSecond = false;
  ChannelPair pair([&](const base::Json& message, FileDescriptor) {
    // Recorded before the nested wait, so the order is {1} when the wait starts and one more
    // message ends it.
    order.push_back(message["n"].get<int>());
    if (message["n"] == 1) {
      nestedSawSecond = qvtest::runUntil([&] { return order.size() >= 2; }, 10);
    }
  });
  pair.near->send({{"n", 1}});
  pair.near->send({{"n", 2}});
  pair.near->send({{"n", 3}});
  ASSERT_TRUE(qvtest::runUntil([&] { return order.size() == 3; }, 10));
  EXPECT_TRUE(nestedSawSecond);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(WireChannel, AChannelDestroyedByItsOwnHandlerStopsThere) {
  // The handler has to exist before the pair does, so it reaches the channel through this pointer,
  // which is set once the pair is built and before anything is sent.
  std::unique_ptr<Channel>* far = nullptr;
  int heard = 0;
  ChannelPair pair([&](const base::Json&, FileDescriptor) {
    ++heard;
    // Destroys the channel in the middle of its own call to this handler. The channel must not
    // touch its members after the handler returns, nor deliver the second message.
    far->reset();
  });
  far = &pair.far;
  pair.near->send({{"n", 1}});
  pair.near->send({{"n", 2}});
  ASSERT_TRUE(qvtest::runUntil([&] { return heard > 0; }, 10));
  qvtest::drainMainLoop();
  EXPECT_EQ(heard, 1);
}

// Each value goes through toJson and back through its reader, and the fields are compared with
// what was put in. A field added to one direction only would be lost here.
TEST(WireForms, WhatPagesReportAndAskComesBackAsItWent) {
  web::PageNavigation navigation;
  navigation.request =
      web::Request({.url = "https://a.test/frame", .method = "POST"}, "https://a.test/page");
  // The same name twice: both values have to come back, in order, so the JSON form cannot key
  // headers by name with one value each.
  navigation.request.headers.add("Set-Cookie", "a=1");
  navigation.request.headers.add("Set-Cookie", "b=2");
  navigation.request.body = "k=v";
  navigation.type = web::NavigationType::FormSubmitted;
  navigation.isMainFrame = false;
  navigation.opensNewWindow = true;
  navigation.isRedirect = true;
  const auto navigationBack = web::wire::navigationFromJson(web::wire::toJson(navigation));
  EXPECT_EQ(navigationBack.request.url, navigation.request.url);
  EXPECT_EQ(navigationBack.request.mainDocumentUrl, "https://a.test/page");
  EXPECT_EQ(navigationBack.request.method, "POST");
  EXPECT_EQ(navigationBack.request.body, "k=v");
  EXPECT_EQ(navigationBack.request.headers.values("Set-Cookie"),
            (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_EQ(navigationBack.type, web::NavigationType::FormSubmitted);
  EXPECT_FALSE(navigationBack.isMainFrame);
  EXPECT_TRUE(navigationBack.opensNewWindow);
  EXPECT_TRUE(navigationBack.isRedirect);

  web::PageResponse response;
  response.response.url = "https://a.test/file.pdf";
  response.response.statusCode = 404;
  response.response.expectedContentLength = 12;
  response.isMainFrame = false;
  response.canShowMimeType = false;
  const auto responseBack = web::wire::pageResponseFromJson(web::wire::toJson(response));
  EXPECT_EQ(responseBack.response.statusCode, 404);
  EXPECT_EQ(responseBack.response.expectedContentLength, 12);
  EXPECT_FALSE(responseBack.isMainFrame);
  EXPECT_FALSE(responseBack.canShowMimeType);

  // An error with another one beneath it, so that the nested error is carried too. The final
  // `true` is the flag read back as `provisional`.
  web::LoadReport failed{web::LoadStage::Failed, 7, "https://a.test/",
                         base::Error(net::kErrorDomain, net::kErrorCancelled, "cancelled",
                                     std::make_shared<base::Error>("engine", 302, "stopped")),
                         true};
  const auto failedBack = web::wire::loadReportFromJson(web::wire::toJson(failed));
  EXPECT_EQ(failedBack.stage, web::LoadStage::Failed);
  EXPECT_EQ(failedBack.navigation, 7u);
  EXPECT_TRUE(failedBack.provisional);
  ASSERT_TRUE(failedBack.error);
  EXPECT_EQ(*failedBack.error, *failed.error);
  ASSERT_TRUE(failedBack.error->underlying);
  EXPECT_EQ(failedBack.error->underlying->description, "stopped");

  // The first cookie leaves the path, expiry and flags at their defaults and the second sets them
  // all, so both unset and set fields make the trip.
  const std::vector<net::Cookie> cookies{{.name = "s", .value = "1", .domain = ".a.test"},
                                         {.name = "p",
                                          .value = "2",
                                          .domain = "a.test",
                                          .path = "/x",
                                          .expiresDate = 1.9e9,
                                          .secure = true,
                                          .httpOnly = true}};
  EXPECT_EQ(web::wire::cookiesFromJson(web::wire::toJson(cookies)), cookies);
}

}  // namespace
