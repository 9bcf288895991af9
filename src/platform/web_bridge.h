#pragma once
// Stand-in for the platform activity that shows web views, toasts and the share sheet on the
// phone. It offers the activity's static operations by their names and sends the activity's
// messages back the way the phone does: to an object named by the game, by operation name, with
// one text argument, at the start of a later frame (CallbackQueue).
//
// What each does on the desktop:
// - ShowToastMessage: a toast (pages/toast.json) over everything for kToastSeconds of real time;
//   the newest replaces the one showing. Every toast is kept in toasts() for tests.
// - showMoreGamesView: the link opens in the browser (SystemBrowser's rules); as no view stays
//   up in the game, "orviahideWebView" is sent back at once.
// - showExitView: an in-game page (pages/web_exit_view.json) with the link as plain text and
//   Exit and Stay; Exit sends "ExitApp", Stay closes the page and sends "orviahideWebView".
//   hideWebView closes it and sends nothing. It is a web page: while the network is unreachable
//   it cannot stay up, so at the start of a frame that finds it so the page closes and
//   "orviahideWebView" reaches the game at once, before anything of that frame runs.
// - FBShare and shareIt: the link goes to the clipboard and a toast says so.
// - SetToastObj, LoadDummyExitView, LoadDummyMoreGamesView: only remembered.
// A message whose object is missing, or has no component with that operation taking one text,
// writes an error line.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ds {

class WebBridge final : public EngineSystem {
 public:
  static constexpr double kToastSeconds = 2;
  static constexpr const char* kShareToast = "Link copied to the clipboard";

  explicit WebBridge(Engine& engine) : engine_(engine) {}
  static WebBridge& Ensure(Engine& engine);

  /// The object the activity's messages are sent to.
  void SetReceiver(std::string objectName) { receiver_ = std::move(objectName); }

  // --- the activity's operations ---------------------------------------------------------------
  void SetToastObj();
  void ShowToastMessage(const std::string& message);
  void LoadDummyExitView(const std::string& link);
  void LoadDummyMoreGamesView(const std::string& link);
  void showMoreGamesView(const std::string& link, const std::string& package);
  void showExitView(const std::string& link, const std::string& package);
  void hideWebView();
  void FBShare(const std::string& url);
  void shareIt(int descType);

  // --- what tests and the exit page read -------------------------------------------------------
  const std::vector<std::string>& toasts() const { return toasts_; }
  bool toastReady() const { return toastReady_; }
  const std::string& preloadedExitLink() const { return exitLink_; }
  const std::string& preloadedMoreGamesLink() const { return moreGamesLink_; }
  bool exitViewUp() const { return static_cast<bool>(exitView_); }
  /// The exit page's buttons.
  void ExitChosen();
  void StayChosen();

  void BeginFrame() override;

 private:
  void Send(const std::string& op, const std::string& arg);
  void Deliver(const std::string& op, const std::string& arg);
  void CloseExitView();

  Engine& engine_;
  std::string receiver_;
  std::vector<std::string> toasts_;
  bool toastReady_ = false;
  std::string exitLink_, moreGamesLink_;
  Ref<GameObject> toast_;
  Ref<GameObject> exitView_;
};

}  // namespace ds
