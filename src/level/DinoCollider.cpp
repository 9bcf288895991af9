#include "level/DinoCollider.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "level/CityTaskScript.h"
#include "level/DinoController.h"
#include "level/HitReceiver.h"
#include "level/PlayArea.h"
#include "level/LevelHooks.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/path_follower.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

const Color kGreen{0, 1, 0, 1};

// What a hit does besides points, counter, floating text and push.
enum class Extra {
  None,
  HydrantLog,
  TreeSound,
  ShowFirst,            // show the first child
  ShowFirstHideSecond,  // show the first child, hide the second
  Vehicle,
  Boat,
  School,
  BusStation,
  OilTanker,
  HideSecond,
  Person,
  Animal,
};

struct HitRow {
  std::string_view tag;
  bool bodyFree;  // scores only while the object carries no physics body
  int points;
  int DinoCollider::*counter;  // null: no counter
  TargetKind kind;             // the category the counter is compared with
  bool floatingText;
  Extra extra;
  float force;
  bool remove = false;
  bool noY = false;
  const char* animalLog = nullptr;  // the debug line of an animal's tick step
};

using D = DinoCollider;
using K = TargetKind;
constexpr bool kBodyFree = true, kAnyBody = false, kFloat = true, kNoFloat = false;

// Tested one after the other against the tag as it is at the moment of each test, so a row that
// re-tags the object changes what the rows below it see.
const std::array<HitRow, 36> kHitRows{{
    {"Hydrant", kBodyFree, 5, &D::Count_Hydrant, K::Hydrant, kFloat, Extra::HydrantLog, 100},
    {"ElectroPole", kBodyFree, 10, &D::Count_Electricpole, K::Electricpole, kFloat, Extra::None, 150},
    {"WoodFench", kBodyFree, 2, nullptr, K::Hydrant, kFloat, Extra::None, 50},
    {"StreetLight", kBodyFree, 10, &D::Count_Streetlight, K::StreetLight, kFloat, Extra::None, 100},
    {"MailBox", kBodyFree, 2, &D::Count_Boats, K::Boats, kNoFloat, Extra::None, 50},
    {"Tree_Palm", kBodyFree, 5, &D::Count_Tree, K::Tree, kFloat, Extra::TreeSound, 50},
    {"Tree_Big", kBodyFree, 7, &D::Count_Tree, K::Tree, kFloat, Extra::TreeSound, 15},
    {"Tree_Tall", kBodyFree, 8, &D::Count_Tree, K::Tree, kFloat, Extra::TreeSound, 20},
    {"Tree_Fat", kBodyFree, 2, nullptr, K::Hydrant, kFloat, Extra::None, 30},
    {"Home_Container", kBodyFree, 50, &D::Count_HouserTrailer, K::HouseTrailer, kFloat, Extra::ShowFirst, 5},
    {"Dumpster", kBodyFree, 60, &D::Count_Dumpster, K::Dumpster, kFloat, Extra::ShowFirstHideSecond, 0},
    {"GarbageCan", kBodyFree, 3, nullptr, K::Hydrant, kNoFloat, Extra::None, 30},
    {"GarbageBag", kBodyFree, 3, nullptr, K::Hydrant, kNoFloat, Extra::None, 45},
    {"Electric_Boxes", kBodyFree, 35, &D::Count_ElectroBox, K::ElectrcBox, kFloat, Extra::ShowFirstHideSecond, 145},
    {"RoadBarrier", kBodyFree, 3, nullptr, K::Hydrant, kNoFloat, Extra::None, 45},
    {"Chair_Wood", kBodyFree, 3, nullptr, K::Hydrant, kNoFloat, Extra::None, 60},
    {"Bench", kBodyFree, 4, nullptr, K::Hydrant, kNoFloat, Extra::None, 30},
    {"Box_Paper", kBodyFree, 3, nullptr, K::Hydrant, kNoFloat, Extra::None, 50},
    {"Fench_Iron", kBodyFree, 5, nullptr, K::Hydrant, kNoFloat, Extra::None, 60},
    {"House", kBodyFree, 0, nullptr, K::Hydrant, kNoFloat, Extra::None, 50},
    {"Vehicle", kBodyFree, 30, &D::Count_Vehicles, K::Vehicles, kFloat, Extra::Vehicle, 60},
    {"boat", kBodyFree, 30, &D::Count_Boats, K::Boats, kFloat, Extra::Boat, 60, false, true},
    {"schoolAsset", kBodyFree, 30, &D::Count_schoolStuff, K::schoolStuff, kFloat, Extra::School, 60, false, true},
    {"busstation", kBodyFree, 60, &D::Count_Busstation, K::Busstation, kFloat, Extra::BusStation, 100},
    {"OilTanker", kBodyFree, 60, &D::Count_OilTankers, K::OilTankers, kFloat, Extra::OilTanker, 100},
    {"Fan", kBodyFree, 50, &D::Count_fan, K::fan, kFloat, Extra::HideSecond, 60},
    {"People", kBodyFree, 50, &D::Count_People, K::People, kFloat, Extra::Person, 80, true},
    {"dessertObjects", kBodyFree, 10, nullptr, K::Hydrant, kNoFloat, Extra::None, 50},
    {"Stag", kAnyBody, 50, &D::Count_Stag, K::Stag, kFloat, Extra::Animal, 50, false, false, "This is"},
    {"Zebra", kAnyBody, 50, &D::Count_Zebra, K::Zebra, kFloat, Extra::Animal, 50, false, false,
     "This is disable here"},
    {"Sheep", kAnyBody, 50, &D::Count_Sheep, K::Sheep, kFloat, Extra::Animal, 50, false, false, "This is"},
    {"DinoChild2", kAnyBody, 200, &D::Count_Prasaaurolophs, K::Prasaaurolophs, kFloat, Extra::Animal, 50, false,
     false, "This is"},
    {"DinoChild1", kAnyBody, 150, &D::Count_Apatosaurus, K::Apatosaurus, kFloat, Extra::Animal, 50, false, false,
     "This is"},
    {"Bear", kAnyBody, 150, &D::Count_Bear, K::Bear, kFloat, Extra::Animal, 50, false, false, "This is"},
    {"Cow", kAnyBody, 100, &D::Count_Cow, K::Cow, kFloat, Extra::Animal, 50, false, false, "This is"},
    {"SecondHit", kBodyFree, 0, nullptr, K::Hydrant, kNoFloat, Extra::None, 60},
}};

}  // namespace

std::vector<DinoCollider::ScoringTag> DinoCollider::ScoringTags() {
  std::vector<ScoringTag> out;
  for (const HitRow& row : kHitRows) out.push_back({row.tag, row.points, row.counter, row.kind});
  return out;
}

namespace {

// Every counter and the required count it must reach for the level to be complete.
struct CounterPair {
  int DinoCollider::*counter;
  TargetKind kind;
};
constexpr std::array<CounterPair, 21> kCounters{{
    {&D::Count_Hydrant, K::Hydrant},
    {&D::Count_ElectroBox, K::ElectrcBox},
    {&D::Count_Tree, K::Tree},
    {&D::Count_Boats, K::Boats},
    {&D::Count_HouserTrailer, K::HouseTrailer},
    {&D::Count_Vehicles, K::Vehicles},
    {&D::Count_Streetlight, K::StreetLight},
    {&D::Count_People, K::People},
    {&D::Count_Dumpster, K::Dumpster},
    {&D::Count_Electricpole, K::Electricpole},
    {&D::Count_Busstation, K::Busstation},
    {&D::Count_schoolStuff, K::schoolStuff},
    {&D::Count_fan, K::fan},
    {&D::Count_OilTankers, K::OilTankers},
    {&D::Count_Stag, K::Stag},
    {&D::Count_Zebra, K::Zebra},
    {&D::Count_Sheep, K::Sheep},
    {&D::Count_Prasaaurolophs, K::Prasaaurolophs},
    {&D::Count_Apatosaurus, K::Apatosaurus},
    {&D::Count_Bear, K::Bear},
    {&D::Count_Cow, K::Cow},
}};

void Play(const Ref<AudioSource>& sound) {
  if (sound) sound->Play();
}

void SetChildActive(GameObject* obj, int index, bool active) {
  if (GameObject* child = obj->GetChild(index)) child->SetActive(active);
}

// The victim's own behaviour is the world's: it hears of the hit and reacts in its own handler.
void TellVictim(GameObject* obj, HitReaction reaction) {
  for (HitReceiver* receiver : obj->GetComponents<HitReceiver>()) receiver->OnDinosaurHit(reaction);
}

void DisableAgent(GameObject* obj) {
  if (auto* agent = obj->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
}

// A hit vehicle stops for good where it stands (its body is then pushed from there).
void StopFollower(GameObject* obj) {
  if (auto* follower = obj->GetComponent<PathFollower>()) follower->Stop();
}

// Navigation and animation: the agent and the animator are the engine's and are switched off
// here; the wandering is the victim's own and it hears of the hit.
void DisableAnimation(GameObject* obj) {
  DisableAgent(obj);
  TellVictim(obj, HitReaction::Halted);
  if (auto* animator = obj->GetComponent<Animator>()) animator->SetEnabled(false);
}

// A board row's text is the label on its first child.
Text* RowText(GameObject* row) {
  GameObject* first = row ? row->GetChild(0) : nullptr;
  return first ? first->GetComponent<Text>() : nullptr;
}

// The engine copies no components, so the blood effect's copy is its object tree: names, tags,
// layers, poses and active flags. The effect is drawn from that, which is all it carries here.
GameObject* CopyTree(const GameObject& source, GameObject* parent) {
  GameObject* copy = source.engine().CreateObject(source.name, parent);
  copy->tag = source.tag;
  copy->layer = source.layer;
  copy->transform.localPosition = source.transform.localPosition;
  copy->transform.localRotation = source.transform.localRotation;
  copy->transform.localScale = source.transform.localScale;
  for (const GameObject* child : source.children()) CopyTree(*child, copy);
  copy->SetActive(source.activeSelf());
  return copy;
}

}  // namespace

void DinoCollider::Start() {
  SetInstance(myScript);
  DamageScore = 0;
  // A flag left raised by hits after the last level's complete page opened (level 20 reloads the
  // level directly, without the menu clearing it) would complete this level on its first frame.
  Is_LeveComplete = false;
}

void DinoCollider::OnCollisionEnter(const Collision& collision) { CollionChecker(collision.gameObject); }

void DinoCollider::CollionChecker(GameObject* Obj) {
  if (!Obj || Obj->destroyed()) return;
  CityTaskScript* table = CityTaskScript::myScript;
  for (const HitRow& row : kHitRows) {
    if (Obj->tag != row.tag) continue;
    if (row.bodyFree && Obj->GetComponent<Rigidbody>()) continue;

    ScoreInGame += row.points;
    int counter = 0;
    if (row.counter) counter = ++(this->*row.counter);

    switch (row.extra) {
      case Extra::HydrantLog: Debug::Log("Count  Hydrant : " + std::to_string(Count_Hydrant)); break;
      case Extra::TreeSound: {
        // Three sounds to pick from; a shorter designer list is picked from as far as it goes.
        const int choices = std::min<int>(3, static_cast<int>(Sound_Tree.size()));
        if (choices > 0)
          if (AudioSource* tree = Sound_Tree[static_cast<std::size_t>(Random::Range(0, choices))].get())
            AddSound(Obj, tree->clip);
        break;
      }
      case Extra::ShowFirst: SetChildActive(Obj, 0, true); break;
      case Extra::ShowFirstHideSecond:
        SetChildActive(Obj, 0, true);
        SetChildActive(Obj, 1, false);
        break;
      case Extra::Vehicle:
        StopFollower(Obj);
        Play(Sound_Car);
        SetChildActive(Obj, 0, true);
        DisableAnimation(Obj);
        break;
      case Extra::Boat:
        StopFollower(Obj);
        Play(Sound_Car);
        SetChildActive(Obj, 0, true);
        DisableAnimation(Obj);
        break;
      case Extra::School:
        if (Obj->childCount() > 0) SetChildActive(Obj, 0, true);
        DisableAnimation(Obj);
        break;
      case Extra::BusStation:
        Play(Sound_Car);
        SetChildActive(Obj, 0, true);
        break;
      case Extra::OilTanker:
        Debug::Log("oilll ");
        StopFollower(Obj);
        Play(Sound_Car);
        SetChildActive(Obj, 0, true);
        break;
      case Extra::HideSecond: SetChildActive(Obj, 1, false); break;
      case Extra::Person: {
        TellVictim(Obj, HitReaction::PersonDied);  // its running stops
        if (auto* animator = Obj->GetComponent<Animator>()) {
          animator->SetTrigger("DieAnim");
          animator->applyRootMotion = true;
        }
        DisableAgent(Obj);
        RefreshDamageLabel();
        Play(Sound_Human);
        if (BloodPart) {
          GameObject* clone = CopyTree(*BloodPart, nullptr);
          BloodClone = clone;
          clone->SetParent(Obj);
          clone->transform.localPosition = Vec3::zero;
          clone->SetActive(true);
        }
        break;
      }
      case Extra::Animal: TellVictim(Obj, HitReaction::AnimalDied); break;
      case Extra::None: break;
    }

    if (row.floatingText && LevelHooks::scoreFloated) LevelHooks::scoreFloated(row.points, Obj->transform.position());

    if (row.counter && table) {
      const int required = table->RequiredCount(row.kind);
      if (required > 0 && counter <= required) {
        ++table->TargetCountDone;
        if (row.animalLog) {
          RefreshDamageLabel();
          Debug::Log(row.animalLog);
        }
        // The hydrant counts towards the target counter but has no board row.
        if (row.kind != TargetKind::Hydrant) {
          GameObject* tick = table->TickObj(row.kind).get();
          CheckDataObj(tick, RowText(tick), counter, required);
        }
      }
    }

    ForceObj(row.force, Obj, row.remove, row.noY);
    if (row.extra == Extra::Animal) Obj->tag = "SecondHit";
  }
}

void DinoCollider::ForceObj(float speed, GameObject* obj, bool _remove, bool noY) {
  if (!obj) return;
  if (PlayerPrefs::GetInt(MyGameprefs::GameMode) == 0) TargetCheck();
  Play(Sound_Hits);
  obj->tag = "SecondHit";
  if (speed > 0) {
    Rigidbody* body = obj->GetComponent<Rigidbody>();
    if (!body) {
      body = obj->AddComponent<Rigidbody>();
      // Only the body given for the push is taken away; the timer holds it weakly, so an object
      // destroyed meanwhile is simply skipped.
      Invoke("RemoveTemporaryBody", kTemporaryBodySeconds, [temporary = Ref<Rigidbody>(body)] {
        Rigidbody* b = temporary.get();
        if (b && !b->gameObject()->destroyed()) Destroy(b);
      });
    }
    if (noY) body->constraints |= RigidbodyConstraints::FreezePositionY;
    const Vector3 movement = DinoController::myScript ? DinoController::myScript->DinoMovement : Vec3::zero;
    body->AddForce(movement * speed, ForceMode::Force);
  } else {
    obj->tag = "Finish";
  }
  if (_remove) obj->SetActive(false);
  RefreshDamageLabel();
  PlayerPrefs::SetInt(MyGameprefs::LevelScore, ScoreInGame);
}

void DinoCollider::TargetCheck() {
  CityTaskScript* table = CityTaskScript::myScript;
  if (!table) return;
  if (PlayArea* area = PlayArea::mYScript; area && area->Text_TargetCount)
    area->Text_TargetCount->text =
        "Target   " + std::to_string(table->TargetCountDone) + " / " + std::to_string(table->TargetCount);

  if (Text* damageRow = RowText(table->TickObj_damage.get())) {
    if (ScoreInGame >= table->Count_damage) {
      damageRow->color = kGreen;
      damageRow->text = "Task completed";
    } else {
      if (damageData.empty()) damageData = damageRow->text;
      damageRow->text = damageData + "  " + std::to_string(ScoreInGame);
    }
  }

  bool complete = ScoreInGame >= table->Count_damage;
  for (const CounterPair& pair : kCounters)
    complete = complete && this->*pair.counter >= table->RequiredCount(pair.kind);
  if (complete) {
    Debug::Log("Level Complete " + std::to_string(ScoreInGame));
    DamageScore = ScoreInGame;
    Is_LeveComplete = true;
  }
}

void DinoCollider::CheckDataObj(GameObject* TickObk, Text* TextObj, int remainCount, int mainCount) {
  if (!TickObk || !TextObj) return;
  if (remainCount >= mainCount) {
    TextObj->color = kGreen;
    TextObj->text = "Task Completed";
    return;
  }
  std::string label = TextObj->text;
  // From the second hit on, the text already carries ": done/needed"; keep the label before it.
  if (remainCount != 1) label = label.substr(0, label.find(':'));
  TextObj->text = label + ": " + std::to_string(remainCount) + "/" + std::to_string(mainCount);
}

void DinoCollider::AddSound(GameObject* Obj, const AudioClip& aa) {
  if (!Obj) return;
  auto* source = Obj->AddComponent<AudioSource>();
  source->clip = aa;
  source->Play();
}

void DinoCollider::RefreshDamageLabel() {
  if (Text_ScoreInGame) Text_ScoreInGame->text = "Damage   " + std::to_string(ScoreInGame);
}

}  // namespace ds
