#pragma once
// The one queue on which every KZHttpRequest runs: at most four exchanges at a time, the others
// waiting in order of priority, then of arrival.

#include <memory>

#include "platform/base/object.h"
#include "platform/base/operation_queue.h"

class KZHttpRequest;

class KZNetworkManager : public base::Object {
  QV_CLASS(KZNetworkManager, base::Object)

 public:
  static constexpr int kDefaultConcurrency = 4;

  // The shared instance, made once on first use (from any thread).
  static KZNetworkManager& sharedManager();

  // Asks `request` for a new operation and queues it; nothing when the request is null or its
  // operation cannot be built.
  void addHttpRequest(const std::shared_ptr<KZHttpRequest>& request);

  // Sets the queue's concurrency limit. maxThreadCount() answers the last count given here (0
  // until then), not the limit the queue starts with.
  void setMaxThreadCount(unsigned count);
  unsigned maxThreadCount() const { return maxThreadCount_; }

  // Exchanges running and waiting.
  size_t operationCount() const { return queue_.operationCount(); }

  KZNetworkManager();

 private:
  base::OperationQueue queue_;
  unsigned maxThreadCount_ = 0;
};
