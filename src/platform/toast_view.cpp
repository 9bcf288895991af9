/*
 * Builds a toast from its page file, stamps it with the real clock and lets its own Update destroy
 * the whole page once its time has passed.
 */
#include "platform/toast_view.h"

#include "platform/log.h"
#include "platform/page_loader.h"
#include "platform/ui.h"

namespace ds {

GameObject* ToastView::Show(Engine& engine, const std::string& message, double seconds) {
  TypeRegistry::Register<ToastView>();
  std::string error;
  std::optional<PageFile> file = PageFile::Read("pages/toast.json", {{"ToastText", PageElementKind::Label}}, error);
  if (!file) {
    Debug::LogError("toast not shown: " + error);
    return nullptr;
  }
  const Page page = file->Build(engine);
  if (Text* text = page.Get<Text>("ToastText")) {
    // Turned off so that markup in a message is shown as typed.
    text->richText = false;
    text->text = message;
  }
  auto* self = page.root()->AddComponent<ToastView>();
  self->shownAt = engine.unscaledTime();
  self->seconds = seconds;
  engine.DontDestroyOnLoad(page.root());
  return page.root();
}

void ToastView::Update() {
  // The tiny slack keeps rounding in the clock from holding the toast for one more frame.
  if (engine().unscaledTime() - shownAt >= seconds - 1e-9) Destroy(gameObject());
}

void ToastView::Reflect(TypeBuilder<ToastView>& t) { t.Field("seconds", &ToastView::seconds); }

}  // namespace ds
