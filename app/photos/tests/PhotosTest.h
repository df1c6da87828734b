#pragma once
// The photo tests' phone: the API host on the loopback server, a signed-in dealer with a stored
// device id, the image decoder of the download cache, on the manual clock. Pictures are made of
// one colour at the wanted pixel size.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/value_types.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace ui {
class Image;
}

namespace phototest {

inline constexpr const char* kUserKey = "UK-photo";
inline constexpr const char* kUploadPath = "/wdx/v1/uploadimage.ashx";

// A picture of `width` × `height` pixels at scale 1.
std::shared_ptr<ui::Image> picture(int width, int height);
// The bytes of a local photo file; empty when it is missing.
base::Bytes fileBytes(const std::string& name);
// A local photo file of a small picture; its name.
std::string storedPhoto();
// An upload answer of return code 0 with this "img".
std::string acceptedAnswer(const std::string& img);

class PhotosTest : public qvtest::NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Answers every upload with `body`, or holds it at the gate `gate` when one is named.
  void answerUploads(const std::string& body, const std::string& gate = {});

  qvtest::TestServer server;
};

}  // namespace phototest
