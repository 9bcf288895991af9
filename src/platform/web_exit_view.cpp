/*
 * Builds the exit page from its page file, puts the link in its label and adds a component to the
 * root to receive the taps. Exit and Stay are passed to the WebBridge, which decides whether the
 * page closes.
 */
#include "platform/web_exit_view.h"

#include "platform/log.h"
#include "platform/page_loader.h"
#include "platform/system_browser.h"
#include "platform/ui.h"
#include "platform/web_bridge.h"

namespace ds {

GameObject* WebExitView::Open(Engine& engine, const std::string& link) {
  TypeRegistry::Register<WebExitView>();
  std::string error;
  std::optional<PageFile> file =
      PageFile::Read("pages/web_exit_view.json", {{"WebExitLinkText", PageElementKind::Label}}, error);
  if (!file) {
    Debug::LogError("exit view not shown: " + error);
    return nullptr;
  }
  const Page page = file->Build(engine);
  if (Text* text = page.Get<Text>("WebExitLinkText")) {
    // Off, so that markup characters in a link show as they are.
    text->richText = false;
    text->text = link;
  }
  auto* self = page.root()->AddComponent<WebExitView>();
  self->link = link;
  // The page outlives a scene change, so it stays until the bridge destroys it.
  engine.DontDestroyOnLoad(page.root());
  return page.root();
}

void WebExitView::LinkClick() { SystemBrowser::OpenURL(link); }

void WebExitView::ExitClick() {
  // Without a bridge the tap does nothing.
  if (WebBridge* bridge = engine().GetSystem<WebBridge>()) bridge->ExitChosen();
}

void WebExitView::StayClick() {
  if (WebBridge* bridge = engine().GetSystem<WebBridge>()) bridge->StayChosen();
}

void WebExitView::Reflect(TypeBuilder<WebExitView>& t) {
  t.Field("link", &WebExitView::link);
  t.Op("LinkClick", &WebExitView::LinkClick);
  t.Op("ExitClick", &WebExitView::ExitClick);
  t.Op("StayClick", &WebExitView::StayClick);
}

}  // namespace ds
