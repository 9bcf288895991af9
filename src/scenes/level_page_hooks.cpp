/*
 * Installs the callbacks through which level code reaches its pages. They capture nothing and look
 * up the page's static pointer on each call, so they stay valid when a page is replaced.
 */
#include "scenes/level_page_hooks.h"

#include "level/LevelHooks.h"
#include "menu/LevelMissionpage.h"
#include "menu/Levelcompletepage.h"
#include "menu/Text_Up.h"

namespace ds {

void WireLevelPages() {
  LevelHooks::targetsAssigned = [](const CityTaskScript& tasks, const CityLevel* level) {
    if (LevelMissionpage* preview = LevelMissionpage::mee) preview->ShowLevelTargets(tasks, level);
  };
  LevelHooks::targetIcon = [](std::size_t row) -> std::optional<std::string> {
    const LevelMissionpage* preview = LevelMissionpage::mee;
    // With 3 sprites, rows 0 to 2 give a name and row 3 gives none.
    if (!preview || row >= preview->MyLevelMissionSprite.size()) return std::nullopt;
    return preview->MyLevelMissionSprite[row];
  };
  LevelHooks::scoreFloated = [](int points, const Vector3& where) {
    if (Text_Up* floating = Text_Up::myScript) floating->TextUpClone2(points, where);
  };
  LevelHooks::completePageBalance = []() -> std::optional<int> {
    if (const Levelcompletepage* page = Levelcompletepage::mee) return page->myCoins;
    // An empty result keeps "no page" distinct from a balance of 0.
    return std::nullopt;
  };
}

}  // namespace ds
