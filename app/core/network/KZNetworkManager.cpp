#include "app/core/network/KZNetworkManager.h"

#include "app/core/network/KZHttpRequest.h"

KZNetworkManager::KZNetworkManager() : queue_(kDefaultConcurrency) {
  queue_.setName("KZNetworkManager");
}

KZNetworkManager& KZNetworkManager::sharedManager() {
  // A function-local static is made once, safely against concurrent first use, and lives for
  // the whole process as the queue must.
  static KZNetworkManager* manager = new KZNetworkManager();
  return *manager;
}

void KZNetworkManager::addHttpRequest(const std::shared_ptr<KZHttpRequest>& request) {
  if (!request) return;
  if (auto operation = request->requestOperation()) queue_.addOperation(std::move(operation));
}

void KZNetworkManager::setMaxThreadCount(unsigned count) {
  maxThreadCount_ = count;
  queue_.setMaxConcurrentOperationCount(static_cast<int>(count));
}
