#pragma once
// Pages as data. A page file (JSON, docs/pages.md) holds one tree of elements: plain objects,
// canvases, pictures, labels, buttons, toggles and sound sources, each with its place on the
// 1280 x 800 reference page (centre and size, from its parent), its starting state, and for the
// controls the registered operation they call.
//
// Rules the loader keeps:
// - A file is read and checked whole before anything is made. Bad JSON, an unknown kind or field,
//   a value of the wrong type, a handler whose type or operation is not registered or whose
//   arguments do not fit, two siblings of one name, a name the scene will look up that the file
//   lacks or holds twice: each refuses the file with one error naming it (its Assets::Describe
//   path) and the element, by its path of names ("PausePage/SoundBtn").
// - Building makes the objects in file order, depth first, so creation order and draw order are
//   the file's. It adds engine components only (widgets, sound sources, pointer relays); the
//   scene attaches the game's components afterwards and wires their fields from Page look-ups.
// - The scene says when it reads a file which names it will look up (PageNeed). Page::Get answers
//   those and nothing else, so a look-up the reading did not check cannot slip in unnoticed.
// - A handler finds the component it calls when it fires, not when the page is built: the
//   component of its type on the element or its nearest ancestor, else the type's current
//   instance, else the one live component of the type. With none (or several) it writes an error
//   line and calls nothing.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

enum class PageElementKind { Node, Canvas, Image, Label, Button, Toggle, Sound };

/// The entry-animation list an element belongs to (a page component's `movefrom_obj`, ...).
enum class EntryMotion { None, movefrom, fromLeft, scalefrom, fromRight, fromDown };

/// One argument of a handler call.
struct PageArg {
  enum class Source {
    Literal,  ///< a number, a yes/no or a text given in the file
    Element,  ///< another element of the same file, by its path
    Self,     ///< the element whose control fired (the pressed button)
    State,    ///< a toggle's new state (1/0 for an int argument)
  };
  Source source = Source::Literal;
  Value literal;
  std::string element;
};

/// A registered operation a control calls.
struct PageHandler {
  std::string type;  ///< "PlayArea"
  std::string op;    ///< "PauseOut"
  std::vector<PageArg> args;
};

/// One element of a page file, as read and checked.
struct PageElement {
  std::string name;
  std::string path;  ///< names from the root down, "PausePage/SoundBtn"
  PageElementKind kind = PageElementKind::Node;
  Vector2 at{0, 0};    ///< centre, from the parent
  Vector2 size{0, 0};  ///< widgets only
  bool active = true;
  EntryMotion entry = EntryMotion::None;
  int sortingOrder = 0;                // canvas
  std::string sprite;                  // image
  std::string text;                    // label
  int fontSize = 30;                   // label
  Color color;                         // image, label
  bool raycastTarget = true;           // image, label
  bool clipsChildren = false;          // image: its children show only inside it
  bool interactable = true;            // button, toggle
  bool isOn = false;                   // toggle
  AudioClip clip;                      // sound
  std::optional<PageHandler> onClick;  ///< a button's tap, a toggle's change
  std::optional<PageHandler> onDown;   ///< a press on the element
  std::optional<PageHandler> onUp;     ///< the release of that press
  std::vector<PageElement> children;   ///< a control's caption comes first
};

/// A name the scene looks up in a page, and what it must be.
struct PageNeed {
  PageNeed(std::string n, std::optional<PageElementKind> k = std::nullopt) : name(std::move(n)), kind(k) {}
  std::string name;                     ///< a name the file uses once, or a path
  std::optional<PageElementKind> kind;  ///< empty: any kind
};

class Page;

/// A page file read and checked; nothing of it exists in the scene until Build.
class PageFile {
 public:
  PageFile() = default;

  /// Reads and checks the asset `asset` ("pages/pause.json"). On any fault: nothing, and `error`
  /// holds the one line naming the file and the element.
  static std::optional<PageFile> Read(std::string_view asset, std::vector<PageNeed> needs, std::string& error);
  /// The same for text already at hand; `file` is how messages name it.
  static std::optional<PageFile> Parse(std::string file, std::string_view text, std::vector<PageNeed> needs,
                                       std::string& error);

  /// Makes the tree under `parent` (a root object when null) and wires its controls.
  Page Build(Engine& engine, GameObject* parent = nullptr) const;

  const std::string& file() const { return file_; }
  const PageElement& root() const { return root_; }

 private:
  std::string file_;
  PageElement root_;
  std::vector<std::pair<std::string, std::string>> needs_;  // as the scene names it, its path
};

/// A page as built: its root, the elements the scene asked for, the entry-animation lists.
class Page {
 public:
  GameObject* root() const { return root_.get(); }
  /// The element named `name` when the file was read; anything else is an error line and null.
  GameObject* Get(std::string_view name) const;
  /// Its component T, or an error line and null.
  template <class T>
  T* Get(std::string_view name) const;
  /// The elements tagged with this entry motion, in file order.
  std::vector<Ref<GameObject>> Entry(EntryMotion motion) const;
  const std::string& file() const { return file_; }

 private:
  friend class PageFile;
  void Missing(std::string_view name, std::string_view component) const;

  std::string file_;
  Ref<GameObject> root_;
  std::vector<std::pair<std::string, Ref<GameObject>>> named_;
  std::vector<std::pair<EntryMotion, Ref<GameObject>>> entries_;
};

template <class T>
T* Page::Get(std::string_view name) const {
  GameObject* o = Get(name);
  if (!o) return nullptr;
  T* component = o->GetComponent<T>();
  if (!component) Missing(name, T::kTypeName);
  return component;
}

}  // namespace ds
