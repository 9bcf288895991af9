/*
 * Answers login and share requests locally, using the network state and the clipboard, and posts
 * each reply to the `CallbackQueue` instead of calling back directly.
 */
#include "platform/social_client.h"

#include "platform/callback_queue.h"
#include "platform/network.h"
#include "platform/system_browser.h"

namespace ds {

SocialClient& SocialClient::Ensure(Engine& engine) {
  CallbackQueue::Ensure(engine);
  if (SocialClient* c = engine.GetSystem<SocialClient>()) return *c;
  return engine.AddSystem<SocialClient>(engine);
}

void SocialClient::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
  // `initialized_` changes when the queue runs this, not when `Init` returns. The function
  // captures `this`, so the client must still exist then.
  CallbackQueue::Ensure(engine_).Post([this, done = std::move(onInitComplete)] {
    initialized_ = true;
    if (done) done();
  });
}

void SocialClient::ActivateApp() { ++activations_; }

void SocialClient::LogInWithReadPermissions(const std::vector<std::string>&, std::function<void(const Result&)> callback) {
  // Reachability is sampled at the call, while `loggedIn_` is set just before the callback, which
  // therefore sees the new state.
  const bool online = Network::IsReachable();
  CallbackQueue::Ensure(engine_).Post([this, online, callback = std::move(callback)] {
    Result r;
    if (online)
      loggedIn_ = true;
    else
      r.error = "network unreachable";
    if (callback) callback(r);
  });
}

void SocialClient::ShareLink(const std::string& url, const std::string&, const std::string&,
                             std::function<void(const Result&)> callback) {
  // The checks and the clipboard write happen at once; only the answer waits.
  Result r;
  if (!Network::IsReachable())
    r.error = "network unreachable";
  else if (!SystemBrowser::IsWebLink(url))
    r.error = "not a link that can be shared";
  else
    SystemBrowser::SetClipboard(url);
  CallbackQueue::Ensure(engine_).Post([r, callback = std::move(callback)] {
    if (callback) callback(r);
  });
}

}  // namespace ds
