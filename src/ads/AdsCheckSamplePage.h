#pragma once
// The ads check page of the ads test scenes: one button per network operation, each calling the
// adapter's test twin (AdsDisplayCheck) directly, so every network can be loaded and shown on its
// own; and a way back to the sample menu.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class AdsCheckSamplePage final : public Component {
  DS_COMPONENT(AdsCheckSamplePage)
 public:
  void AdmobInterstitalLoad();
  void AdmobInterstitialShow();
  void AdmobRewardedlLoad();
  void AdmobRewardedShow();
  void OrviaInterstitalShow();
  void OrviaRewardedShow();
  void IronSourceInterstitalLoad();
  void IronSourceInterstitialShow();
  void IronSourceRewardedShow();
  void IronSourceValidate();
  void BackClick();

  static void Reflect(TypeBuilder<AdsCheckSamplePage>& t);
};

}  // namespace ds
