#pragma once
// The full-screen page a stand-in ad shows while it is "playing" (ad_standin.h): a title naming
// the network, the seconds left, a close button. It covers everything below it, as a real ad
// does, and lives across scene loads until its ad ends.
#include <string>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class TestAdPage final : public Component {
  DS_COMPONENT(TestAdPage)
 public:
  Ref<Text> Countdown;

  /// Builds the page from pages/test_ad.json, titled "Test ad — NETWORK". Null, with an error
  /// line, when the file cannot be read (the ad then plays with nothing on screen).
  static GameObject* Open(Engine& engine, const std::string& network);

  void Update() override;
  /// The close button: the ad goes, with its reward only if it had played to its end.
  void CloseClick();

  static void Reflect(TypeBuilder<TestAdPage>& t);
};

}  // namespace ds
