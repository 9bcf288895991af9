#pragma once
// What the ads test scenes' level selection and upgrade page share: a coin label, the page's hook
// when it is shown, back to the scene before, a pick that leads to the scene after, and a plain
// rewarded video of 1000 coins paid by the reward receiver.
#include "ads/AdManager.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class SampleChooserPage : public Component {
 public:
  Ref<Text> CoinsTxt;

  void OnEnable() override;
  void BackClick();
  void WatchVideo();

 protected:
  SampleChooserPage(AdManager::PageType page, const char* back, const char* next)
      : page_(page), back_(back), next_(next) {}
  /// A level or vehicle was picked: on to the next scene.
  void Pick(const char* what, int index);

 private:
  AdManager::PageType page_;
  const char* back_;
  const char* next_;
};

}  // namespace ds
