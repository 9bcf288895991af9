/*
 * Runs an HTTP server on the local machine that gives prepared answers by path, including delayed,
 * cut-off, oversized and redirecting ones. Requests are served on the HTTP library's threads while
 * the owner changes answers and time from its own, so the shared tables and clock sit behind one
 * mutex. A delayed request sleeps on a condition variable until SetTime, real time or Stop lets it
 * go on. Stop wakes the sleepers before it shuts the server down and joins the listening thread.
 */
#include "platform/loopback_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace ds {

LoopbackServer::Answer LoopbackServer::Answer::File(std::string body, std::string contentType) {
  Answer a;
  a.body = std::move(body);
  a.contentType = std::move(contentType);
  return a;
}

LoopbackServer::Answer LoopbackServer::Answer::Status(int status) {
  Answer a;
  a.status = status;
  a.contentType = "text/plain";
  a.body = "status " + std::to_string(status);
  return a;
}

LoopbackServer::Answer LoopbackServer::Answer::Cut(std::string body, std::string contentType) {
  // The body is stored whole; Serve does the cutting, since it must announce the full length and
  // send less.
  Answer a = File(std::move(body), std::move(contentType));
  a.kind = Kind::Truncated;
  return a;
}

LoopbackServer::Answer LoopbackServer::Answer::Huge(std::size_t bytes) {
  Answer a;
  a.kind = Kind::Endless;
  a.hugeBytes = bytes;
  return a;
}

LoopbackServer::Answer LoopbackServer::Answer::Redirect(std::string location) {
  Answer a = Status(302);
  a.location = std::move(location);
  return a;
}

std::string LoopbackServer::Answer::TypeOf(const std::string& fileName) {
  auto ends = [&](std::string_view s) {
    // The length test keeps the subtraction from wrapping for names shorter than the suffix.
    // Matching is case-sensitive, so "A.PNG" gets the general type.
    return fileName.size() >= s.size() && std::string_view(fileName).substr(fileName.size() - s.size()) == s;
  };
  if (ends(".xml")) return "text/xml";
  if (ends(".png")) return "image/png";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  return "application/octet-stream";
}

struct LoopbackServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = -1;
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::map<std::string, Answer> answers;
  std::map<std::string, int> requests;
  bool clockPublished = false;
  double now = 0;
  // Due times of the requests waiting on the published clock; one whose time has come counts as
  // on its way from the moment the clock passes it, before its thread has even woken.
  std::multiset<double> waiting;
  bool stopping = false;

  void Serve(const httplib::Request& req, httplib::Response& res) {
    Answer answer = Answer::Status(404);
    {
      std::unique_lock lock(mutex);
      // Counted before any delay, so Requests includes those still waiting.
      ++requests[req.path];
      // The answer is copied under the lock, so a later Set or Delay does not affect a request
      // already in progress.
      if (auto it = answers.find(req.path); it != answers.end()) answer = it->second;
      if (answer.delaySeconds > 0) {
        if (clockPublished) {
          // With the clock at 10 and a delay of 2.5, the request is due at 12.5. The small
          // tolerance in the wait lets a clock that falls just short through rounding still
          // release it.
          const double due = now + answer.delaySeconds;
          const auto mine = waiting.insert(due);
          wake.wait(lock, [&] { return stopping || now + 1e-9 >= due; });
          // Erasing by iterator removes this request's entry alone; erasing by value would also
          // drop others due at the same time.
          waiting.erase(mine);
        } else {
          // Until SetTime is first called, delays run in real time, and a wait begun this way
          // stays on real time even if a clock is published meanwhile.
          wake.wait_for(lock, std::chrono::duration<double>(answer.delaySeconds), [&] { return stopping; });
        }
      }
      if (stopping) {
        res.status = 503;
        return;
      }
    }
    res.status = answer.status;
    if (!answer.location.empty()) res.set_header("Location", answer.location);
    switch (answer.kind) {
      case Answer::Kind::Body:
        res.set_content(answer.body, answer.contentType.c_str());
        break;
      case Answer::Kind::Truncated: {
        // The library calls the provider after Serve has returned, so the body is kept alive by
        // the shared pointer the lambda holds.
        auto body = std::make_shared<std::string>(std::move(answer.body));
        res.set_content_provider(body->size(), answer.contentType.c_str(),
                                 [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                   // For a 1000-byte body the first call sends 500 bytes; the next
                                   // comes with offset 500 and returns false, which breaks the
                                   // transfer off.
                                   if (offset > 0) return false;  // hang up half-way
                                   sink.write(body->data(), body->size() / 2);
                                   return true;
                                 });
        break;
      }
      case Answer::Kind::Endless: {
        res.set_content_provider(answer.hugeBytes, answer.contentType.c_str(),
                                 [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                   static const std::string chunk(64 * 1024, 'x');
                                   // Capping at the remaining length stops the stream at the
                                   // announced size: 100,000 bytes go out as 65,536 and then
                                   // 34,464.
                                   return sink.write(chunk.data(), std::min(length, chunk.size()));
                                 });
        break;
      }
    }
  }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
  impl_->server.Get(".*", [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) { impl->Serve(req, res); });
  // One request per connection: a connection a client keeps open would otherwise hold the
  // server's stop back for its keep-alive time.
  impl_->server.set_keep_alive_max_count(1);
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  // If binding fails no thread is started; ok() then reports false and Stop has nothing to join.
  if (impl_->port <= 0) return;
  impl_->thread = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
  // A stop that came before the listening loop began would be missed, and the loop would run on.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!impl_->server.is_running() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::ok() const { return impl_->port > 0; }
int LoopbackServer::port() const { return impl_->port; }
std::string LoopbackServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void LoopbackServer::Set(const std::string& path, Answer answer) {
  std::lock_guard lock(impl_->mutex);
  // Replaces the whole answer including its delay, so Delay has to be called after Set.
  impl_->answers[path] = std::move(answer);
}

void LoopbackServer::Delay(const std::string& path, double seconds) {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->answers.find(path);
  // A path without an answer gets a 404, so that the delay has something to apply to.
  if (it == impl_->answers.end()) it = impl_->answers.emplace(path, Answer::Status(404)).first;
  it->second.delaySeconds = seconds;
}

void LoopbackServer::SetTime(double seconds) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->clockPublished = true;
    impl_->now = seconds;
  }
  impl_->wake.notify_all();
}

std::size_t LoopbackServer::Parked() const {
  std::lock_guard lock(impl_->mutex);
  // Woken requests may not have removed their entries yet, so the set is not consulted once
  // stopping.
  if (impl_->stopping) return 0;
  // Uses the same tolerance as the wait in Serve, so a request already released is not counted.
  // With the clock at 5 and due times 4, 5 and 7, the result is 1.
  return static_cast<std::size_t>(std::distance(impl_->waiting.upper_bound(impl_->now + 1e-9), impl_->waiting.end()));
}

int LoopbackServer::Requests(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->requests.find(path);
  return it == impl_->requests.end() ? 0 : it->second;
}

void LoopbackServer::Stop() {
  {
    std::lock_guard lock(impl_->mutex);
    // Must be set before the wake-up, or sleeping requests would find their condition unmet and
    // wait on, holding up the join.
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  impl_->server.stop();
  // A joined thread is no longer joinable, so the destructor can call Stop again after an explicit
  // one.
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace ds
