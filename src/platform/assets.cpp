/*
 * Turns asset names into file contents. Assets::Read checks the name and passes it to the current
 * source: the one given to Use(), or else a FolderAssets built on first need around the folder
 * that FindAssetFolder() picks. A failure comes back as an empty optional with the reason in
 * `error`. The current source is a plain global pointer, not owned here, so it must outlive its
 * use.
 */
#include "platform/assets.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ds {
namespace {

namespace fs = std::filesystem;

// The marker every build of the game looks for when no source was named.
constexpr std::string_view kDefaultMarker = "levels.json";

const AssetSource* current = nullptr;

// The folder search runs once and its result is kept, even an empty one; a later change to the
// environment variable or the disk is not noticed.
const AssetSource& Fallback() {
  static const FolderAssets folder(FindAssetFolder({}, kDefaultMarker));
  return folder;
}

bool Holds(const fs::path& folder, std::string_view marker) {
  // With the error_code overload an unreadable folder counts as lacking the marker instead of
  // throwing.
  std::error_code ec;
  return fs::is_regular_file(folder / marker, ec);
}

std::string NotAName(std::string_view name) {
  std::string message = "\"";
  message.append(name);
  message.append("\" is not an asset name");
  return message;
}

}  // namespace

std::optional<std::string> FolderAssets::Read(std::string_view name, std::string& error) const {
  // Checked here as well as in Assets::Read, because a FolderAssets can be called directly.
  if (!Assets::IsSafeName(name)) {
    error = NotAName(name);
    return std::nullopt;
  }
  const std::string path = Describe(name);
  // An empty folder joined with "levels.json" gives a bare relative path, which would be read from
  // the working directory.
  if (folder_.empty()) {
    error = std::string(name) + ": no asset folder was found (try --assets DIR)";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read: " + std::strerror(errno);
    return std::nullopt;
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    error = path + ": read failed";
    return std::nullopt;
  }
  return text;
}

std::string FolderAssets::Describe(std::string_view name) const {
  return (fs::path(folder_) / std::string(name)).string();
}

bool Assets::IsSafeName(std::string_view name) {
  // A NUL would cut the name short once it reaches the system as a C string, so the file opened
  // would differ from the name checked.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  // Compared part by part: "pages/../x" is refused, while "a..b.json" passes.
  for (const auto& part : fs::path(std::string(name)))
    if (part == ".." || part == ".") return false;
  return true;
}

std::optional<std::string> Assets::Read(std::string_view name, std::string& error) {
  if (!IsSafeName(name)) {
    error = NotAName(name);
    return std::nullopt;
  }
  return Source().Read(name, error);
}

std::string Assets::Describe(std::string_view name) { return Source().Describe(name); }

void Assets::Use(const AssetSource* source) { current = source; }

const AssetSource& Assets::Source() { return current ? *current : Fallback(); }

std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::string FindAssetFolder(const std::string& explicitFolder, std::string_view marker,
                            std::vector<std::string>* tried) {
  auto consider = [&](const fs::path& folder) {
    // Noted before the test, so the list also holds the folders that failed.
    if (tried) tried->push_back(folder.string());
    return Holds(folder, marker);
  };
  // A folder the user named is the only one tried: falling back silently would hide a typo.
  if (!explicitFolder.empty()) return consider(explicitFolder) ? explicitFolder : std::string();
  // A variable set to an empty string counts as unset; any other value is final, with no fallback
  // if the marker is missing.
  if (const char* env = std::getenv("DINOSTOMP_ASSETS"); env && *env)
    return consider(env) ? std::string(env) : std::string();

  const std::string exeFolder = ExecutableFolder();
  if (exeFolder.empty()) return {};
  const fs::path bin(exeFolder);
  if (consider(bin / "assets")) return (bin / "assets").string();
  if (consider(bin.parent_path() / "share" / "dinostomp" / "assets"))
    return (bin.parent_path() / "share" / "dinostomp" / "assets").string();
  // For a binary in /a/b/c this tries /a/b/assets, /a/assets and /assets. The parent of "/" is "/"
  // again, so the root check is what ends the loop.
  for (fs::path up = bin.parent_path(); !up.empty(); up = up.parent_path()) {
    if (consider(up / "assets")) return (up / "assets").string();
    if (up == up.root_path()) break;
  }
  return {};
}

}  // namespace ds
