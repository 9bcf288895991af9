#pragma once
// The remote configuration, fetched once per launch: when the first scene starts, the common file
// and the category file are requested together (waiting routines on the main loop) and each is
// applied when it arrives (XmlConfig.h holds the reading). The menu advert picture and the
// more-games pictures follow, the more-games ones strictly one after another, a repeated link
// sharing the picture already fetched instead of a second download.
//
// Rules it keeps:
// - No base address (AppSettings::configBaseUrl empty) or no network: nothing is requested, the
//   line "No Internet Connection to get XML data" is written, and the defaults stay.
// - A download error or text that is not XML applies nothing (the category file still starts the
//   push client after a parse failure, not after a download error).
// - A picture that fails to download or decode is no picture.
// - What reading the files sets in motion elsewhere: in the scheduler (the rotations and the gap
//   starting over, the menu opening early), the pages that show the pictures and the web-view
//   bridge, each reached through its current instance when there is one; and, through
//   XMLReaderHooks, the push client and the welcome gift, which live above this folder.
#include <functional>
#include <optional>
#include <string>

#include "ads/AdSettings.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "platform/xml.h"

namespace ds {

struct XMLReaderHooks {
  /// The push client's identifiers (NotificationController.OneSignalAppID, GoogleProjectID).
  static inline std::function<void(const std::string& appId, const std::string& projectId)> pushIds;
  /// The push client may start (after the category file was read, or failed to parse).
  static inline std::function<void()> startPush;
  /// Whether the welcome-gift pop-up is showing (then a picture arriving does not open the menu).
  static inline std::function<bool()> welcomeGiftShowing;
};

class XMLReader final : public Component {
  DS_COMPONENT(XMLReader)
 public:
  static constexpr const char* kCommonPath = "/ads2018/allcomman.xml";
  static inline XMLReader* instance = nullptr;

  /// The settings the files fill in (the scheduler's); none: nothing is fetched.
  AdSettings* Settings = nullptr;
  XmlElement MainNode;
  XmlElement MainMenuAdNode;
  XmlElement MoreGamesNode;
  int NextMGIndex = 0;

  void Awake() override;
  void Start() override;

  Routine LoadAllCommonXML();
  Routine LoadMenuAdXML();
  void ReadAllCommonXmlData();
  void ReadMenuAdXmlData();
  Routine LoadMenuAd();
  Routine DownloadImg(std::string url, int Index);
  /// Another entry with the same image link whose picture is already here, or -1.
  int IsFoundMGLink(int Index) const;

  static void Reflect(TypeBuilder<XMLReader>& t);

 private:
  bool NetworkAvailable() const;
  // Both files come the same way: the address in the settings fetched, the text parsed whole into
  // `doc` (its root into `root`), then `read` applies it. A download error applies nothing; so
  // does text that is not XML, which runs `notXml` when there is one.
  Routine LoadXml(std::string AdSettings::*url, std::optional<XmlDocument> XMLReader::*doc, XmlElement XMLReader::*root,
                  void (XMLReader::*read)(), void (*notXml)());
  std::optional<XmlDocument> common_, menuAd_;
};

}  // namespace ds
