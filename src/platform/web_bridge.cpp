/*
 * Answers the game's web view, toast and share calls and reports back by calling a named operation
 * on a receiver object. Replies normally go through Send, which queues them, to Deliver, which
 * searches the receiver's components; losing the network while the exit page is up calls Deliver
 * directly. At most one toast and one exit page are tracked, and a new one destroys the one
 * before.
 */
#include "platform/web_bridge.h"

#include "platform/app_settings.h"
#include "platform/callback_queue.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/reflect.h"
#include "platform/system_browser.h"
#include "platform/toast_view.h"
#include "platform/web_exit_view.h"

namespace ds {
namespace {
constexpr std::size_t kToastsKept = 200;
}  // namespace

WebBridge& WebBridge::Ensure(Engine& engine) {
  CallbackQueue::Ensure(engine);
  if (WebBridge* b = engine.GetSystem<WebBridge>()) return *b;
  return engine.AddSystem<WebBridge>(engine);
}

void WebBridge::SetToastObj() { toastReady_ = true; }

void WebBridge::ShowToastMessage(const std::string& message) {
  // At 200 messages the oldest 100 are dropped first, so the list then holds 101 and cannot grow
  // without limit.
  if (toasts_.size() >= kToastsKept) toasts_.erase(toasts_.begin(), toasts_.begin() + kToastsKept / 2);
  toasts_.push_back(message);
  Debug::Log("toast: " + message);
  if (GameObject* old = toast_.get()) engine_.Destroy(old);
  toast_ = ToastView::Show(engine_, message, kToastSeconds);
}

void WebBridge::LoadDummyExitView(const std::string& link) { exitLink_ = link; }
void WebBridge::LoadDummyMoreGamesView(const std::string& link) { moreGamesLink_ = link; }

void WebBridge::showMoreGamesView(const std::string& link, const std::string&) {
  SystemBrowser::OpenURL(link);
  // The page opened outside the game, so no view is up here: the game hears that it closed.
  Send("orviahideWebView", "");
}

void WebBridge::showExitView(const std::string& link, const std::string&) {
  CloseExitView();
  exitView_ = WebExitView::Open(engine_, link);
}

void WebBridge::hideWebView() { CloseExitView(); }

void WebBridge::FBShare(const std::string& url) {
  SystemBrowser::SetClipboard(url);
  ShowToastMessage(kShareToast);
}

void WebBridge::shareIt(int) {
  SystemBrowser::SetClipboard(SystemBrowser::StoreWebPage(AppSettings::identifier()));
  ShowToastMessage(kShareToast);
}

// Unlike StayChosen, leaves the page up.
void WebBridge::ExitChosen() { Send("ExitApp", ""); }

void WebBridge::StayChosen() {
  CloseExitView();
  Send("orviahideWebView", "");
}

void WebBridge::CloseExitView() {
  if (GameObject* view = exitView_.get()) engine_.Destroy(view);
  exitView_ = nullptr;
}

void WebBridge::BeginFrame() {
  if (!exitView_ || Network::IsReachable()) return;
  CloseExitView();
  Deliver("orviahideWebView", "");
}

void WebBridge::Send(const std::string& op, const std::string& arg) {
  // The receiver is looked up when the queue runs, so a name set after this call still counts.
  CallbackQueue::Ensure(engine_).Post([this, op, arg] { Deliver(op, arg); });
}

void WebBridge::Deliver(const std::string& op, const std::string& arg) {
  GameObject* target = receiver_.empty() ? nullptr : engine_.Find(receiver_);
  if (!target) {
    Debug::LogError("web bridge message " + op + " lost: no object named \"" + receiver_ + "\"");
    return;
  }
  for (const auto& c : target->components()) {
    if (c->destroyed()) continue;
    const TypeInfo* type = TypeRegistry::Find(c->TypeName());
    const OpInfo* info = type ? type->Op(op) : nullptr;
    // The first live component with a matching operation gets the message and the search ends. An
    // operation of the same name with another signature is passed over, so the one-element
    // argument array fits the call.
    if (info && info->arity == 1 && info->argKinds[0] == "text") {
      const Value args[] = {Value(arg)};
      info->call(c.get(), args);
      return;
    }
  }
  Debug::LogError("web bridge message " + op + " lost: nothing on \"" + receiver_ + "\" takes it");
}

}  // namespace ds
