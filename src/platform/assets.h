#pragma once
// Designer data (levels, pages, tuning, the city) is read through this one door, by a name
// relative to the asset root: "levels.json", "pages/pause.json". The desktop source is a folder on
// disk; the Android build will answer the same names from the package's asset manager. Until a
// source is named with Use(), reads go to the folder that FindAssetFolder() finds.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ds {

/// Where assets come from.
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  /// The whole asset, or nothing with `error` saying why (the message names the asset).
  virtual std::optional<std::string> Read(std::string_view name, std::string& error) const = 0;
  /// How a message names where the asset lives (a path on disk, a package entry).
  virtual std::string Describe(std::string_view name) const = 0;
};

/// Assets as files under one folder.
class FolderAssets final : public AssetSource {
 public:
  explicit FolderAssets(std::string folder) : folder_(std::move(folder)) {}
  std::optional<std::string> Read(std::string_view name, std::string& error) const override;
  std::string Describe(std::string_view name) const override;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

class Assets {
 public:
  /// Reads a whole asset. A name that is empty, absolute or climbs out of the root ("..") is
  /// refused: asset names come from data files too.
  static std::optional<std::string> Read(std::string_view name, std::string& error);
  /// How error lines name an asset: its path, so a designer can open the file.
  static std::string Describe(std::string_view name);
  /// Sends every read to `source`, which the caller keeps alive; null goes back to the folder
  /// FindAssetFolder() finds.
  static void Use(const AssetSource* source);
  static const AssetSource& Source();
  /// Whether `name` is a safe relative asset name.
  static bool IsSafeName(std::string_view name);
};

/// The desktop's asset folder: `explicitFolder` when given (the --assets option), else the
/// DINOSTOMP_ASSETS environment variable, else "assets" beside the running binary, then
/// "share/dinostomp/assets" of an installed copy (the binary in its bin/), then an "assets" folder
/// in the nearest folder above the binary (the source tree around a build folder). A folder counts
/// only when it holds `marker`. Empty when none does; `tried` lists every folder looked at.
std::string FindAssetFolder(const std::string& explicitFolder, std::string_view marker,
                            std::vector<std::string>* tried = nullptr);

/// The folder holding the running binary (empty when the system does not say).
std::string ExecutableFolder();

}  // namespace ds
