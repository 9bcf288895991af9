#include "level/DinoCollider.h"

#include <algorithm>
#include <string_view>

#include "level/CityTaskScript.h"
#include "level/DinoController.h"
#include "level/HitReceiver.h"
#include "level/PlayArea.h"
#include "level/LevelHooks.h"
#include "level/ScoringTable.h"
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

std::vector<DinoCollider::ScoringTag> DinoCollider::ScoringTags() {
  std::vector<ScoringTag> out;
  for (const HitRow& row : ScoringTable()) out.push_back({row.tag, row.points, row.counter});
  return out;
}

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
  // The rows are tested in the file's order against the tag as it is now: a row that re-tags the
  // object changes what the rows below it see.
  for (const HitRow& row : ScoringTable()) {
    if (Obj->tag != row.tag) continue;
    if (row.bodyFree && Obj->GetComponent<Rigidbody>()) continue;

    ScoreInGame += row.points;
    int counter = 0;
    if (row.counter) counter = ++Counter(*row.counter);

    switch (row.effect) {
      case HitEffect::HydrantLog: Debug::Log("Count  Hydrant : " + std::to_string(Counter(TargetKind::Hydrant))); break;
      case HitEffect::TreeSound: {
        // Three sounds to pick from; a shorter designer list is picked from as far as it goes.
        const int choices = std::min<int>(3, static_cast<int>(Sound_Tree.size()));
        if (choices > 0)
          if (AudioSource* tree = Sound_Tree[static_cast<std::size_t>(Random::Range(0, choices))].get())
            AddSound(Obj, tree->clip);
        break;
      }
      case HitEffect::ShowFirst: SetChildActive(Obj, 0, true); break;
      case HitEffect::ShowFirstHideSecond:
        SetChildActive(Obj, 0, true);
        SetChildActive(Obj, 1, false);
        break;
      case HitEffect::Vehicle:
        StopFollower(Obj);
        Play(Sound_Car);
        SetChildActive(Obj, 0, true);
        DisableAnimation(Obj);
        break;
      case HitEffect::Boat:
        StopFollower(Obj);
        Play(Sound_Car);
        SetChildActive(Obj, 0, true);
        DisableAnimation(Obj);
        break;
      case HitEffect::School:
        if (Obj->childCount() > 0) SetChildActive(Obj, 0, true);
        DisableAnimation(Obj);
        break;
      case HitEffect::BusStation:
        Play(Sound_Car);
        SetChildActive(Obj, 0, true);
        break;
      case HitEffect::OilTanker:
        Debug::Log("oilll ");
        StopFollower(Obj);
        Play(Sound_Car);
        SetChildActive(Obj, 0, true);
        break;
      case HitEffect::HideSecond: SetChildActive(Obj, 1, false); break;
      case HitEffect::Person: {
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
      case HitEffect::Animal: TellVictim(Obj, HitReaction::AnimalDied); break;
      case HitEffect::None: break;
    }

    if (row.floatingText && LevelHooks::scoreFloated) LevelHooks::scoreFloated(row.points, Obj->transform.position());

    if (row.counter && table) {
      const int required = table->RequiredCount(*row.counter);
      if (required > 0 && counter <= required) {
        ++table->TargetCountDone;
        if (!row.animalLog.empty()) {
          RefreshDamageLabel();
          Debug::Log(row.animalLog);
        }
        // The hydrant counts towards the target counter but has no board row.
        if (*row.counter != TargetKind::Hydrant) {
          GameObject* tick = table->TickObj(*row.counter).get();
          CheckDataObj(tick, RowText(tick), counter, required);
        }
      }
    }

    ForceObj(row.force, Obj, row.remove, row.noY);
    if (row.effect == HitEffect::Animal) Obj->tag = "SecondHit";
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

  const int damageNeeded = table->RequiredCount(TargetKind::damage);
  if (Text* damageRow = RowText(table->TickObj(TargetKind::damage).get())) {
    if (ScoreInGame >= damageNeeded) {
      damageRow->color = kGreen;
      damageRow->text = "Task completed";
    } else {
      if (damageData.empty()) damageData = damageRow->text;
      damageRow->text = damageData + "  " + std::to_string(ScoreInGame);
    }
  }

  bool complete = ScoreInGame >= damageNeeded;
  for (TargetKind kind : kAllTargetKinds)
    if (CountsObjects(kind)) complete = complete && Counter(kind) >= table->RequiredCount(kind);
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
