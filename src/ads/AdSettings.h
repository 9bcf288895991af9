#pragma once
// The values the remote configuration decides for one launch, holding their built-in defaults
// until (and unless) the documents arrive; never saved. The ad scheduler carries them; the
// configuration reader writes them; every other part of the monetisation layer reads them.
//
// Limits kept on what comes from outside: coins per grant and the delays are kept within sane
// ranges when read (kMaxCoinsPerGrant, kMaxPageAdDelay, kMaxAdGap), so a mistyped file cannot
// pay a fortune or hold the ads back for a day.
#include <array>
#include <string>
#include <vector>

namespace ds {

struct AdSettings {
  static constexpr int kMaxCoinsPerGrant = 10000;
  static constexpr float kMaxPageAdDelay = 60;
  static constexpr int kMaxAdGap = 3600;

  /// Where the two documents are.
  std::string AllCommonUrl;
  std::string MenuAdUrl;

  // --- the common file ----------------------------------------------------------------------
  std::vector<int> RatingPopInLevels;
  std::vector<int> SharingPopInLevels;
  int RateCoins = 100;
  int ShareCoins = 100;
  /// Network codes: 0 empty slot, 1 ironSource, 2 AdMob, 3 the engine vendor's service.
  std::vector<int> RotationAdsList{1, 2, 3};
  std::vector<int> RotationVideoAdsList{1, 2, 3};
  std::string RateDesc;
  std::string ShareDesc;
  float LcAdDelay = 2;
  float LfAdDelay = 2;
  float PreLfAdDelay = 1;
  float LsAdDelay = 1;
  float UpgradeAdDelay = 1;
  /// Minimum seconds between two interstitials.
  int AdDelay = 90;
  std::string ShareUrl = "https://dinostomp.example/share";
  /// Slot k is on when it holds its marker k + 1 (menu advert, level selection, upgrade, level
  /// complete, continue offer, level fail).
  std::array<int, 6> AdInPages{1, 0, 0, 4, 0, 6};
  std::vector<std::string> MgImgLinkList;
  std::vector<std::string> MgLinkToList;

  // --- the category file --------------------------------------------------------------------
  std::string MenuAdImgLink;
  std::string MenuAdLinkTo;
  std::string MgLink;
  std::string ExitLink;

  // --- downloaded with them (pictures, by the sprite names the picture store gave them) -------
  /// The menu advert picture; empty until it arrives.
  std::string menuAdImg;
  /// One slot per more-games image link, empty until its picture arrives (or when it was none).
  std::vector<std::string> MgImgList;

  /// Whether page slot `slot` (0..5) holds its marker.
  bool SlotOn(int slot) const { return slot >= 0 && slot < 6 && AdInPages[static_cast<std::size_t>(slot)] == slot + 1; }
};

}  // namespace ds
