#pragma once
// The rate prompt: stars to tap (a tap lights that many; stars lit by an earlier, higher tap stay
// lit), then "rate" for four or five stars (the store page, coins 2 s later) or "thank you" for
// fewer (no reward). Either marks the game rated for good ("IsRated") and raises RateSuccessCallBack.
#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class RatePage final : public Component {
  DS_COMPONENT(RatePage)
 public:
  using RateSuccessCheck = std::function<void()>;
  static inline RatePage* instance = nullptr;
  static constexpr const char* kRatedKey = "IsRated";

  Ref<GameObject> PopUp;
  /// The lit star images, in order.
  std::vector<Ref<GameObject>> FillStars;
  Ref<GameObject> RateBtn;
  Ref<GameObject> ThankYouBtn;
  Ref<Text> Desc;

  /// Raised when the player finishes the prompt; add with AddRateSuccess, remove by its token.
  static int AddRateSuccess(RateSuccessCheck fn);
  static void RemoveRateSuccess(int token);

  void Awake() override;
  void Open();
  void Close();
  /// Bound to the star buttons, each passing its number counted from 1.
  void StarClick(int StarCount);
  void ThankYouClick();
  void RateClick();

  static void Reflect(TypeBuilder<RatePage>& t);

 private:
  static void RaiseRateSuccess();
  static inline std::vector<std::pair<int, RateSuccessCheck>> rateSuccess_;
  static inline int nextToken_ = 1;
};

}  // namespace ds
