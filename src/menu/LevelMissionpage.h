#pragma once
// The mission preview of the level scene: the level's targets with their icons and the time
// limit. Continue starts play (or first asks for a control layout); close goes back to the menu.
#include <string>
#include <vector>

#include "menu/PageEntryAnimation.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

struct CityLevel;
class CityTaskScript;

class LevelMissionpage final : public Component, public PageEntryAnimation {
  DS_COMPONENT(LevelMissionpage)
 public:
  static inline LevelMissionpage* mee = nullptr;

  /// The four target rows; each carries an icon image and, as its first child, a text label.
  std::vector<Ref<GameObject>> MissionsObj_ui;
  /// Icon of each non-empty target row, in row order (filled by the level's target set-up).
  std::vector<std::string> MyLevelMissionSprite;
  Ref<Text> MissionTime_txt;

  // One icon per target kind; the level's target set-up copies the right ones into
  // MyLevelMissionSprite.
  std::string Hydrant_image, ElectrcBox_image, Tree_image, Boat_image, HouseTrailer_image, StreetLight_image,
      People_image, Dumpster_image, Electricpole_image, vehicle_image, oilTank_image, fan_image, busstation_image,
      school_image, Stag_image, Zebra_image, sheep_image, cow_image, bear_image, dino_image;

  /// The entry of scalefrom_obj hidden in levels 1 and 2.
  static constexpr std::size_t kHiddenInFirstLevels = 5;

  void OnEnable() override;
  void Start() override;

  /// The target set-up has read its level (null: one the table lacks): the time line and the
  /// target icons, then the rows of the level being played.
  void ShowLevelTargets(const CityTaskScript& tasks, const CityLevel* level);
  /// Copies level `ccl`'s target texts into MenuScript::TaskTextt, then fills the rows.
  void TasksinLevel(int ccl);
  /// Fills the rows from MenuScript::TaskTextt; rows without a text leave the page for good.
  void CheckMissionStart();
  void ButtonClicks(GameObject* obj);

  static void Reflect(TypeBuilder<LevelMissionpage>& t);
};

}  // namespace ds
