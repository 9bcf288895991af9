#pragma once
// The more-games strip of the level-complete page: one picture at a time, the next one at every
// opening (cycling across launches through the saved "LastShownMGIndex"). The pictures come from
// the configuration once per launch, after the last has arrived; until then the strip shows its
// designer pictures.
//
// Rules kept: an opening shows an entry within both the strip's buttons and the pictures assigned
// (a configuration with more pictures than the strip has buttons shows only those it has), and a
// button opens its target link only when one exists for it and is an absolute web link.
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class LCMoreGames final : public Component {
  DS_COMPONENT(LCMoreGames)
 public:
  static inline LCMoreGames* instance = nullptr;
  static constexpr const char* kLastShownKey = "LastShownMGIndex";

  /// The strip's buttons, one per possible picture (designer).
  std::vector<Ref<GameObject>> MGList;
  bool IsCreatedMGList = false;
  int MgListCount = 0;

  void Awake() override;
  void Open();
  void Close();
  /// Gives the first `count` buttons the configuration's pictures.
  void CreateMGList(int count);
  void SetMGList();
  void MGBtnClick(int index);

  static void Reflect(TypeBuilder<LCMoreGames>& t);

 private:
  // How many entries an opening may choose among.
  int Shown() const;
};

}  // namespace ds
