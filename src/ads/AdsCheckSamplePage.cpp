/*
 * Turns the presses of a test page into calls on the AdsDisplayCheck instance. The network
 * handlers all go through Ask, which logs the button's name and then hands the instance to a small
 * lambda making one call. BackClick needs no twin and loads a scene instead. The page keeps no
 * state of its own, so the outcome of a press depends on the twin alone.
 */
#include "ads/AdsCheckSamplePage.h"

#include "ads/AdsDisplayCheck.h"
#include "platform/log.h"

namespace ds {
namespace {

// Each button names itself in the log, then asks the twin, when there is one.
template <class Op>
void Ask(const char* button, Op op) {
  // The std::string is needed for the joining, because + cannot add a literal to a char pointer.
  Debug::Log(std::string("AdsCheckSamplePage.") + button);
  // Read afresh at each press, so the page holds no pointer to the twin between presses.
  if (AdsDisplayCheck* twin = AdsDisplayCheck::instance)
    op(*twin);
  else
    Debug::LogError("AdsCheckSamplePage: no AdsDisplayCheck in the scene");
}

}  // namespace

void AdsCheckSamplePage::AdmobInterstitalLoad() {
  Ask("AdmobInterstitalLoad", [](AdsDisplayCheck& t) { t.RequestAdmobInterstitial(); });
}
void AdsCheckSamplePage::AdmobInterstitialShow() {
  Ask("AdmobInterstitialShow", [](AdsDisplayCheck& t) { t.ShowAdmobInterstitial(); });
}
void AdsCheckSamplePage::AdmobRewardedlLoad() {
  Ask("AdmobRewardedlLoad", [](AdsDisplayCheck& t) { t.RequestAdmobRewardBasedVideo(); });
}
// The twin drops this request without a toast of its own when RewardVideoAlreadyRequested returns
// true, before it looks at readiness.
void AdsCheckSamplePage::AdmobRewardedShow() {
  Ask("AdmobRewardedShow", [](AdsDisplayCheck& t) { t.ShowAdmobRewardBasedVideo(); });
}
// This has no load button beside it, and the twin shows without asking whether an advert is ready.
void AdsCheckSamplePage::OrviaInterstitalShow() {
  Ask("OrviaInterstitalShow", [](AdsDisplayCheck& t) { t.ShowOrviaAd(); });
}
void AdsCheckSamplePage::OrviaRewardedShow() {
  Ask("OrviaRewardedShow", [](AdsDisplayCheck& t) { t.ShowOrviaRewardedVideoAd(); });
}
void AdsCheckSamplePage::IronSourceInterstitalLoad() {
  Ask("IronSourceInterstitalLoad", [](AdsDisplayCheck& t) { t.LoadIronSourceInterstitial(); });
}
void AdsCheckSamplePage::IronSourceInterstitialShow() {
  Ask("IronSourceInterstitialShow", [](AdsDisplayCheck& t) { t.ShowIronSourceInterstitial(); });
}
void AdsCheckSamplePage::IronSourceRewardedShow() {
  Ask("IronSourceRewardedShow", [](AdsDisplayCheck& t) { t.ShowIronSourceRewardVideo(); });
}
void AdsCheckSamplePage::IronSourceValidate() {
  Ask("IronSourceValidate", [](AdsDisplayCheck& t) { t.ValidateIntegration(); });
}

void AdsCheckSamplePage::BackClick() {
  Debug::Log("AdsCheckSamplePage.BackClick");
  SceneManager::LoadScene("MenuSample");
}

void AdsCheckSamplePage::Reflect(TypeBuilder<AdsCheckSamplePage>& t) {
  using P = AdsCheckSamplePage;
  // The registered names are plain strings, so renaming a method does not change them. Their
  // spelling has to stay as it is for whatever refers to them by name.
  t.Op("AdmobInterstitalLoad", &P::AdmobInterstitalLoad)
      .Op("AdmobInterstitialShow", &P::AdmobInterstitialShow)
      .Op("AdmobRewardedlLoad", &P::AdmobRewardedlLoad)
      .Op("AdmobRewardedShow", &P::AdmobRewardedShow)
      .Op("OrviaInterstitalShow", &P::OrviaInterstitalShow)
      .Op("OrviaRewardedShow", &P::OrviaRewardedShow)
      .Op("IronSourceInterstitalLoad", &P::IronSourceInterstitalLoad)
      .Op("IronSourceInterstitialShow", &P::IronSourceInterstitialShow)
      .Op("IronSourceRewardedShow", &P::IronSourceRewardedShow)
      .Op("IronSourceValidate", &P::IronSourceValidate)
      .Op("BackClick", &P::BackClick);
}

}  // namespace ds
