/*
 * Fetches a picture by one of two routes, chosen by a question mark in the address, and hands it
 * to one callback together with the route taken.
 */
#include "app/distribution/PictureCode.h"

#include <algorithm>

#include "app/core/network/TQBaseModel.h"
#include "platform/base/dispatch_queue.h"
#include "platform/net/connection.h"
#include "platform/ui/image.h"

namespace picture_code {

void load(const std::string& address,
          std::function<void(std::shared_ptr<ui::Image> image, bool withQuery)> done) {
  // The success and failure blocks both need the callback, so it is moved once into storage they
  // share.
  auto shared = std::make_shared<decltype(done)>(std::move(done));
  if (address.find('?') != std::string::npos) {
    std::string url = address;
    std::erase(url, '{');
    std::erase(url, '}');
    TQBaseModel::requestImageWithUrl(
        std::move(url), base::Json::object(), KZHttpRequest::kMethodGet,
        [shared](const auto&, const TQResponseModel&, const TQRequestResult& result) {
          const base::Bytes* bytes = result.data();
          (*shared)(bytes ? ui::Image::fromData(*bytes) : nullptr, true);
        },
        [shared](const auto&, const base::Error&) { (*shared)(nullptr, true); });
    return;
  }
  // The synchronous request blocks its thread, so it runs on a global queue; the bytes then move
  // to the main loop, where the picture is made and delivered.
  base::DispatchQueue::global().async([shared, address] {
    net::Request request;
    request.url = address;
    const net::SynchronousResult fetched = net::Connection::sendSynchronousRequest(request);
    base::Bytes bytes(fetched.data.begin(), fetched.data.end());
    base::dispatchMain([shared, bytes = std::move(bytes)] {
      (*shared)(ui::Image::fromData(bytes), false);
    });
  });
}

}  // namespace picture_code
