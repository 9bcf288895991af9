/*
 * Starts up the social client and passes login, logout and share requests to it. Each method
 * fetches the client through SocialClient::Ensure, so none relies on a pointer kept by Awake.
 */
#include "ads/FacebookController.h"

#include "ads/AdManager.h"
#include "platform/log.h"
#include "platform/social_client.h"

namespace ds {

void FacebookController::Awake() {
  SetInstance(instance);
  SocialClient& client = SocialClient::Ensure(engine());
  // A client that is already initialised is only activated, and Init is not called again.
  if (client.IsInitialized()) {
    client.ActivateApp();
    return;
  }
  // The callback refers to the client and not to this component, so the client has to outlive it.
  client.Init(
      [&client] {
        if (client.IsInitialized())
          client.ActivateApp();
        else
          Debug::Log("Failed to Initialize the Facebook SDK");
      },
      [](bool) { Debug::Log("OnHideOrvia"); });
}

void FacebookController::FBLogIn() {
  SocialClient& client = SocialClient::Ensure(engine());
  if (client.IsLoggedIn()) return FBLogOut();
  client.LogInWithReadPermissions(perms, [](const SocialClient::Result& r) {
    Debug::Log(r.error.empty() && !r.cancelled ? "------ FB login successfull" : "User cancelled login");
  });
}

void FacebookController::FBLogOut() { SocialClient::Ensure(engine()).LogOut(); }

void FacebookController::FBShare() {
  // Without an AdManager the link is empty, and ShareLink is still called with it.
  const std::string link = AdManager::instance ? AdManager::instance->ShareUrl : std::string();
  SocialClient::Ensure(engine()).ShareLink(link, "", "", [](const SocialClient::Result& r) {
    Debug::Log(r.error.empty() ? std::string("-------- ShareLink success!") : "ShareLink Error: " + r.error);
  });
}

void FacebookController::Reflect(TypeBuilder<FacebookController>& t) {
  t.Instance("instance", &instance);
  t.Field("perms", &FacebookController::perms);
  t.Op("FBLogIn", &FacebookController::FBLogIn).Op("FBLogOut", &FacebookController::FBLogOut);
  t.Op("FBShare", &FacebookController::FBShare);
}

}  // namespace ds
