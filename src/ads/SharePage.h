#pragma once
// The share prompt: "share" hands the game's link to the platform's share (no reward there), marks
// the game shared for good ("IsFBShared") and pays ShareCoins 2 s later; its close button grows in
// after 2.5 s.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class SharePage final : public Component {
  DS_COMPONENT(SharePage)
 public:
  static inline SharePage* instance = nullptr;
  static constexpr const char* kSharedKey = "IsFBShared";

  Ref<GameObject> PopUp;
  Ref<GameObject> CloseBtn;
  Ref<Text> Desc;

  void Awake() override;
  void Open();
  void Close();
  void ShareClick();

  static void Reflect(TypeBuilder<SharePage>& t);
};

}  // namespace ds
