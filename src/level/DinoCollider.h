#pragma once
// Collision scoring on the player dinosaur: every contact with a tagged object earns damage
// points, may count towards a target category of the level, ticks the category's board row,
// pushes the object along the dinosaur's movement and re-tags it so it never scores twice. After
// every push it checks whether the level's targets are all met and raises the level-complete flag
// the countdown acts on.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"
#include "state/CityLevels.h"

namespace ds {

class DinoCollider : public Component {
  DS_COMPONENT(DinoCollider)
 public:
  static inline DinoCollider* myScript = nullptr;

  /// A tag that scores, read off the contact table: what it pays and the target category whose
  /// counter it advances (none for a tag that only pays).
  struct ScoringTag {
    std::string_view tag;
    int points;
    std::optional<TargetKind> counter;
  };
  /// Every tag of the contact table, in the order the table tests them.
  static std::vector<ScoringTag> ScoringTags();
  /// Every target of the level is met (read by the countdown; cleared by the menu and the
  /// level-complete page).
  static inline bool Is_LeveComplete = false;
  /// The damage score copied at completion; the level-complete page pays from it.
  static inline int DamageScore = 0;

  /// The level's damage score.
  int ScoreInGame = 0;

  /// Objects of each category scored in this level (the damage entry stays 0: damage is the score).
  PerTargetKind<int> Counts{};
  /// The name scripts read each counter by; the damage entry has none.
  static constexpr PerTargetKind<const char*> kCounterNames{
      "Count_Hydrant",        "Count_ElectroBox",     "Count_Tree",           "Count_Boats",
      "Count_HouserTrailer",  "Count_Vehicles",       "Count_Streetlight",    "Count_People",
      "Count_Dumpster",       "Count_Electricpole",   "Count_Busstation",     "Count_schoolStuff",
      "Count_fan",            "Count_OilTankers",     nullptr,                "Count_Stag",
      "Count_Zebra",          "Count_Sheep",          "Count_Prasaaurolophs", "Count_Apatosaurus",
      "Count_Bear",           "Count_Cow",
  };

  /// The damage label ("Damage   " and the score).
  Ref<Text> Text_ScoreInGame;
  /// Blood effect copied onto a person that is hit.
  Ref<GameObject> BloodPart;
  /// The latest copy.
  Ref<GameObject> BloodClone;
  /// Played on every push.
  Ref<AudioSource> Sound_Hits;
  /// Played when a person is hit.
  Ref<AudioSource> Sound_Human;
  /// Played when a vehicle, boat, bus station or oil tanker is hit.
  Ref<AudioSource> Sound_Car;
  /// Tree-fall sounds; the first three are used.
  std::vector<Ref<AudioSource>> Sound_Tree;
  /// The damage row's label, captured the first time the row is updated.
  std::string damageData;

  /// How long a pushed object keeps the body it was given for the push.
  static constexpr float kTemporaryBodySeconds = 3;

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;

  /// Scores the contact with `Obj` by its tag.
  void CollionChecker(GameObject* Obj);
  /// The push step: completion check, hit sound, re-tag, push (or retire) the object, damage label.
  void ForceObj(float speed, GameObject* obj, bool _remove, bool noY);
  /// The completion check.
  void TargetCheck();
  /// A board row's progress: "label: done/needed", or "Task Completed" once met.
  void CheckDataObj(GameObject* TickObk, Text* TextObj, int remainCount, int mainCount);
  /// Plays `aa` on a new sound source added to `Obj`.
  void AddSound(GameObject* Obj, const AudioClip& aa);

  /// Objects of a category scored so far.
  int& Counter(TargetKind kind) { return Counts[Index(kind)]; }
  int Counter(TargetKind kind) const { return Counts[Index(kind)]; }

  static void Reflect(TypeBuilder<DinoCollider>& t) {
    t.Instance("myScript", &myScript);
    ReflectScoring(t);
  }

 protected:
  /// Fields and operations shared with the subclass, which registers under its own name.
  template <class T>
  static void ReflectScoring(TypeBuilder<T>& t);

 private:
  void RefreshDamageLabel();
};

template <class T>
void DinoCollider::ReflectScoring(TypeBuilder<T>& t) {
  using D = DinoCollider;
  t.StaticField("Is_LeveComplete", &Is_LeveComplete).StaticField("DamageScore", &DamageScore);
  auto field = [&t](const char* name, auto D::*member) {
    using F = std::remove_reference_t<decltype(std::declval<D&>().*member)>;
    t.Field(name, static_cast<F T::*>(member));
  };
  field("ScoreInGame", &D::ScoreInGame);
  for (TargetKind kind : kAllTargetKinds)
    if (const char* name = kCounterNames[Index(kind)])
      t.Element(name, static_cast<PerTargetKind<int> T::*>(&D::Counts), Index(kind));
  field("Text_ScoreInGame", &D::Text_ScoreInGame);
  field("BloodPart", &D::BloodPart);
  field("BloodClone", &D::BloodClone);
  field("Sound_Hits", &D::Sound_Hits);
  field("Sound_Human", &D::Sound_Human);
  field("Sound_Car", &D::Sound_Car);
  field("Sound_Tree", &D::Sound_Tree);
  field("damageData", &D::damageData);
  t.Op("CollionChecker", static_cast<void (T::*)(GameObject*)>(&D::CollionChecker));
  t.Op("ForceObj", static_cast<void (T::*)(float, GameObject*, bool, bool)>(&D::ForceObj));
  t.Op("TargetCheck", static_cast<void (T::*)()>(&D::TargetCheck));
}

}  // namespace ds
