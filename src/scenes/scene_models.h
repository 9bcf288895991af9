#pragma once
// Which model each scene object is drawn with: designer data in "models/choice.json". A city kind
// names one model or several variants (an object takes the variant its name hashes to, so the
// same house always looks the same); the map markers, the dinosaur's map arrow and the ground
// name theirs. The dinosaurs are drawn with the model their own entry names (dinosaurs.json).
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ds {

struct ModelChoice {
  std::map<std::string, std::vector<std::string>> kinds;
  std::string ground, marker, arrow;
  /// The menu's stages: the dinosaur page's pedestal and the menu's backdrop.
  std::string pedestal, backdrop;
  /// The model an object of `kind` named `name` is drawn with; empty when the kind has none.
  std::string For(const std::string& kind, const std::string& name) const;
};

/// Parses and checks a choice file; on a fault the result is empty and `error` names the file and
/// the entry.
std::optional<ModelChoice> ParseModelChoice(const std::string& file, const std::string& text, std::string& error);

/// The game's own choice, read once per run; a file that fails its check gives an empty choice
/// and one error line (the city is then drawn with nothing, and still plays).
const ModelChoice& GameModelChoice();

}  // namespace ds
