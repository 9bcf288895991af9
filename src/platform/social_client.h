#pragma once
// Stand-in for the social network's client library (log in with read permissions, log out, share
// a link), as the ads test menu uses it. Every answer comes through the CallbackQueue at the start
// of a later frame. A login succeeds while the network is reachable (it is never cancelled); a
// share succeeds for an absolute web link while the network is reachable, and the link goes to the
// clipboard.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ds {

class SocialClient final : public EngineSystem {
 public:
  struct Result {
    bool cancelled = false;
    std::string error;  ///< empty on success
  };

  explicit SocialClient(Engine& engine) : engine_(engine) {}
  static SocialClient& Ensure(Engine& engine);

  bool IsInitialized() const { return initialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity);
  void ActivateApp();
  bool IsLoggedIn() const { return loggedIn_; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void(const Result&)> callback);
  void LogOut() { loggedIn_ = false; }
  void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                 std::function<void(const Result&)> callback);
  int activations() const { return activations_; }

 private:
  Engine& engine_;
  bool initialized_ = false, loggedIn_ = false;
  int activations_ = 0;
};

}  // namespace ds
