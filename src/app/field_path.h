#pragma once
// Field paths: how scripts name a value of the running game.
//
//   Type.field           the one live component of Type (its current instance, else the only one)
//   Type#N.field         the N-th live component of Type in creation order, from 0
//   Type.field[i]        an entry of a list field
//   OBJECT:Type.field    the Type component on the object named OBJECT
//   Type.staticField     works with no live instance
//   Time.timeScale ...   the engine's own values (Time.*, Screen.width, Screen.height)
//   NAME.active          with no type of that name, the object named NAME (an active one first)
//
// Each further step reads on from the value reached so far. On an object: its built-ins (active,
// activeSelf, name, tag, layer, position, localPosition, scale, lossyScale, eulerAngles,
// localEulerAngles, parent, child[i], childCount, text), then the first of its components with a
// registered field of that name, then its component of that type. On a component: its type's
// fields, then `enabled` (its switch, read and written), then everything its object answers. On
// a vector: x, y, z. A component whose type names
// a value field (a label: its text) reads as that field when it is the last step.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

/// A path that is malformed or that nothing live answers: a script error.
class FieldPathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PathStep {
  std::string name;
  std::optional<int> index;
  /// Type#N: the N-th live component of the type, in creation order (first step only).
  std::optional<int> nth = std::nullopt;
};

struct FieldPath {
  std::string object;  ///< before the ':', empty when the path has none
  std::vector<PathStep> steps;
};

FieldPath ParseFieldPath(std::string_view path);

struct ResolvedField {
  Value value;
  /// Writes the value; false when the value given is of the wrong kind. Empty when read-only.
  std::function<bool(const Value&)> set;
};

enum class Reading {
  AsValue,  ///< a label-like component reads as its value field
  Raw,      ///< components stay components (for mark, call, dump)
};

/// Resolves `path` against the live objects of `engine`; throws FieldPathError.
ResolvedField ResolveFieldPath(Engine& engine, std::string_view path, Reading reading = Reading::AsValue);

/// The text label an object shows: its own, else the first one below it.
class Text;
Text* LabelOf(const GameObject& object);

/// The object named `name`: the active one, else the first hidden one; null when none.
GameObject* FindNamedObject(const Engine& engine, std::string_view name);

}  // namespace ds
