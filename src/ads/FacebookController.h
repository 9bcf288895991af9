#pragma once
// The social network's login and link sharing, used by the ads test menu only: the login button
// toggles between logging in (with the read permissions in `perms`) and out; sharing hands the
// scheduler's share link to the network. Every answer only writes a debug line.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class FacebookController final : public Component {
  DS_COMPONENT(FacebookController)
 public:
  static inline FacebookController* instance = nullptr;
  std::vector<std::string> perms{"public_profile", "email"};

  void Awake() override;
  void FBLogIn();
  void FBLogOut();
  void FBShare();

  static void Reflect(TypeBuilder<FacebookController>& t);
};

}  // namespace ds
