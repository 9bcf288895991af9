#include "menu/Menupage.h"

#include <array>

#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "state/CoinCounters.h"
#include "state/MyGameprefs.h"

namespace ds {

namespace {

// Where the first entries of two animation lists rest, in the page's own units: local places but
// for the first rising element, which is placed in page space.
constexpr std::array<Vector3, 3> kFromAboveHome{{{-297, 93, 26}, {320, 273.7f, -46.8f}, {525, 293, -4}}};
constexpr Vector3 kFirstFromBelowWorld{-84, -405, 0};
constexpr std::array<Vector3, 6> kFromBelowHome{
    {{-502, -211, 0}, {-581, -316, 0}, {-491, -316, 0}, {-402, -316, 0}, {-306, -308, 106}, {20, -308, 106}}};

}  // namespace

void Menupage::Awake() { SetInstance(mee); }

void Menupage::PutElementsHome() {
  // A page file with shorter lists places what it has; nothing is read past a list.
  for (std::size_t i = 0; i < kFromAboveHome.size() && i < movefrom_obj.size(); ++i)
    if (GameObject* o = movefrom_obj[i].get()) o->transform.localPosition = kFromAboveHome[i];
  if (!fromDown_obj.empty())
    if (GameObject* o = fromDown_obj[0].get()) o->transform.SetPosition(kFirstFromBelowWorld);
  for (std::size_t i = 0; i < kFromBelowHome.size() && i + 1 < fromDown_obj.size(); ++i)
    if (GameObject* o = fromDown_obj[i + 1].get()) o->transform.localPosition = kFromBelowHome[i];
}

void Menupage::OnEnable() {
  PutElementsHome();
  // The page's own counter first: while the page is being shown its children are not yet active,
  // so a search among active objects would pass it by.
  GameObject* own = gameObject()->FindChild(kCoinCounterName);
  CoinsTxt = own ? own : engine().Find(kCoinCounterName);
  const int coins = PlayerPrefs::GetInt(MyGameprefs::Coinns);
  Debug::LogError("-------------TotalCoins::" + std::to_string(coins));
  if (GameObject* counter = CoinsTxt.get())
    if (Text* label = counter->GetComponent<Text>()) label->text = std::to_string(coins);
  Run(PageKind::Menupage);
  if (PlayerPrefs::GetString(kRatedKey) == "true")
    if (GameObject* rate = rateBtn.get()) rate->SetActive(false);
}

void Menupage::Reflect(TypeBuilder<Menupage>& t) {
  t.Instance("mee", &mee);
  t.StaticField("CoinsTxt", &CoinsTxt);
  t.Field("rateBtn", &Menupage::rateBtn);
  ReflectPageEntry(t);
}

}  // namespace ds
