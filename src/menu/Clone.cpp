/*
 * Builds a copy of a template by hand, field by field, inside one build scope. Each supported
 * component is looked up on the source and added to the copy only if found, so a setting added to
 * one of these types must be copied here too.
 */
#include "menu/Clone.h"

#include "menu/TextUPtween.h"
#include "platform/ui.h"

namespace ds {

namespace {
// Covers what Text and Image share as widgets; ScreenPicture and TextUPtween copy their enabled
// state themselves.
void CopyWidget(const Widget& from, Widget& to) {
  to.size = from.size;
  to.raycastTarget = from.raycastTarget;
  to.SetEnabled(from.enabled());
}
}  // namespace

GameObject* CloneObject(const GameObject& source) {
  Engine& engine = source.engine();
  // The scope lasts until the function returns, so it spans every AddComponent and the final
  // SetActive.
  Engine::BuildScope scope(engine);
  GameObject* copy = engine.CreateObject(source.name, source.parent());
  copy->tag = source.tag;
  copy->layer = source.layer;
  copy->transform.localPosition = source.transform.localPosition;
  copy->transform.localRotation = source.transform.localRotation;
  copy->transform.localScale = source.transform.localScale;

  if (const Text* from = source.GetComponent<Text>()) {
    Text* to = copy->AddComponent<Text>();
    CopyWidget(*from, *to);
    to->text = from->text;
    to->color = from->color;
    to->fontSize = from->fontSize;
  }
  if (const Image* from = source.GetComponent<Image>()) {
    Image* to = copy->AddComponent<Image>();
    CopyWidget(*from, *to);
    to->sprite = from->sprite;
    to->color = from->color;
    to->fillAmount = from->fillAmount;
  }
  if (const ScreenPicture* from = source.GetComponent<ScreenPicture>()) {
    ScreenPicture* to = copy->AddComponent<ScreenPicture>();
    to->texture = from->texture;
    to->pixelInset = from->pixelInset;
    to->color = from->color;
    to->SetEnabled(from->enabled());
  }
  if (const TextUPtween* from = source.GetComponent<TextUPtween>()) {
    TextUPtween* to = copy->AddComponent<TextUPtween>();
    to->Is_Pos1 = from->Is_Pos1;
    to->Is_Pos2 = from->Is_Pos2;
    to->SetEnabled(from->enabled());
  }
  // Uses the template's own flag, so a hidden template gives a hidden copy that the caller has to
  // show.
  copy->SetActive(source.activeSelf());
  return copy;
}

}  // namespace ds
