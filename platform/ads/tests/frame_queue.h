#pragma once
// A stand-in of the engine's frame-thread queue for the ads tests: closures
// are posted from any thread and run when the test calls Run().
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ads/ads_client.h"

namespace platform::testing {

class FrameQueue {
 public:
  PostFunction Post() {
    return [this](std::function<void()> fn) {
      std::lock_guard<std::mutex> l(mu_);
      queue_.push_back(std::move(fn));
      post_threads_.push_back(std::this_thread::get_id());
    };
  }
  // Runs what was posted so far (and what those closures post); returns how
  // many closures ran.
  int Run() {
    int ran = 0;
    while (true) {
      std::vector<std::function<void()>> batch;
      {
        std::lock_guard<std::mutex> l(mu_);
        batch.swap(queue_);
      }
      if (batch.empty()) return ran;
      for (auto& fn : batch) {
        fn();
        ++ran;
      }
    }
  }
  size_t Pending() const {
    std::lock_guard<std::mutex> l(mu_);
    return queue_.size();
  }
  std::vector<std::thread::id> PostThreads() const {
    std::lock_guard<std::mutex> l(mu_);
    return post_threads_;
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::thread::id> post_threads_;
};

}  // namespace platform::testing
