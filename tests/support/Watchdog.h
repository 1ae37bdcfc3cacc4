// A call run on a thread of its own under a time bound. A call that has not returned
// within it fails the test and ends the process there (the hung call cannot be taken
// back), so that the run goes on with the next test instead of stalling.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace qorvri::test {

// call()'s result, or the end of the process when it takes longer than bound; what names
// the call in the message.
template <class Call>
auto WithinBound(const std::string& what, std::chrono::seconds bound, Call call)
    -> decltype(call()) {
  using Result = decltype(call());
  struct Shared {
    std::mutex lock;
    std::condition_variable done;
    std::optional<Result> result;
  };
  auto shared = std::make_shared<Shared>();
  std::thread([shared, call = std::move(call)]() mutable {
    Result result = call();
    const std::lock_guard<std::mutex> hold(shared->lock);
    shared->result = std::move(result);
    shared->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> hold(shared->lock);
  if (!shared->done.wait_for(hold, bound, [&] { return shared->result.has_value(); })) {
    std::fprintf(stderr, "%s did not end within %lld s: it hangs\n", what.c_str(),
                 static_cast<long long>(bound.count()));
    std::fflush(stderr);
    std::_Exit(1);
  }
  return std::move(*shared->result);
}

}  // namespace qorvri::test
