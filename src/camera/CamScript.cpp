/*
 * Glides a camera between a model's anchors. BtnClick only changes CamCount, and Update reads it
 * each frame, so a press during a glide bends the movement towards the new anchor.
 */
#include "camera/CamScript.h"

#include "level/DinoController.h"
#include "platform/log.h"

namespace ds {
namespace {
constexpr int kViews = 4;
constexpr float kGlideRate = 2;
// View n looks from anchor kAnchorOfView[n]; the last view is the one the level starts at.
constexpr int kAnchorOfView[kViews + 1] = {-1, 1, 2, 3, 0};
}  // namespace

void CamScript::Start() { CamCount = 0; }

void CamScript::BtnClick() {
  Debug::Log("cam click " + std::to_string(CamCount));
  // Wraps to 1, not 0, so presses never return to the idle view.
  CamCount = CamCount < kViews ? CamCount + 1 : 1;
}

void CamScript::Update() {
  // CamCount can also be set through Reflect; this range test keeps the table access in bounds and
  // the -1 of view 0 unused.
  if (CamCount < 1 || CamCount > kViews || !Target) return;
  const DinoController* dino = DinoController::myScript;
  const Dino_Obj* model = dino ? dino->MainDino_player.get() : nullptr;
  if (!model) return;
  const auto index = static_cast<std::size_t>(kAnchorOfView[CamCount]);
  if (index >= model->CamPos.size() || !model->CamPos[index]) return;
  const Transform& anchor = model->CamPos[index]->transform;
  Transform& cam = Target->transform;
  const float t = kGlideRate * static_cast<float>(engine().deltaTime());
  cam.SetPosition(Lerp(cam.position(), anchor.position(), t));
  cam.SetRotation(Slerp(cam.rotation(), anchor.rotation(), t));
}

void CamScript::Reflect(TypeBuilder<CamScript>& t) {
  t.Field("Target", &CamScript::Target).Field("CamCount", &CamScript::CamCount);
  t.Op("BtnClick", &CamScript::BtnClick);
}

}  // namespace ds
