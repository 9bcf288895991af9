#pragma once
// A small XML reader for documents that come from outside (downloaded configuration): parse, find
// a child element by name, read an attribute by name. Behind it is pugixml, which never fetches
// anything and expands only the five predefined entities and character references.
//
// Rules it keeps:
// - A document with a document type declaration (<!DOCTYPE ...>) is refused: no DTD, so no
//   entity of the document's own and nothing external.
// - Text longer than kMaxXmlBytes is refused before parsing.
// - An element or document read after its document is gone is a programming error; elements
//   are views into their XmlDocument and live as long as it does.
// - Numbers are read exactly (ParseWholeNumber, ParseDecimalNumber): the whole text must be the
//   number, nothing before or after it, and a value outside the type's range is refused, never
//   clamped.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

namespace ds {

/// An element of a parsed document, or nothing (valid() false) when a look-up found none.
class XmlElement {
 public:
  XmlElement() = default;
  bool valid() const { return node_ != nullptr; }
  explicit operator bool() const { return valid(); }
  std::string_view name() const;
  /// The first child element with this name; nothing when there is none.
  XmlElement Child(std::string_view childName) const;
  /// The child elements, in document order.
  std::vector<XmlElement> Children() const;
  /// The attribute's value; empty when the element has no attribute of that name.
  std::optional<std::string_view> Attribute(std::string_view attributeName) const;

 private:
  friend class XmlDocument;
  explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}
  pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
 public:
  static constexpr std::size_t kMaxXmlBytes = 1 << 20;

  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;
  ~XmlDocument();

  /// Parses `text`. On failure: nothing, and `error` holds the parser's message with the offset.
  static std::optional<XmlDocument> Parse(std::string_view text, std::string& error);
  /// The document's root element.
  XmlElement Root() const;

 private:
  XmlDocument();
  std::unique_ptr<pugi::xml_document> doc_;
};

/// A decimal integer that is the whole of `text` (an optional leading minus, digits), in int range.
std::optional<int> ParseWholeNumber(std::string_view text);
/// A finite decimal number that is the whole of `text` ("4.5", "-2", "0.25"; a point as the
/// separator, no exponent letters beyond what a plain decimal needs, no "inf" or "nan").
std::optional<double> ParseDecimalNumber(std::string_view text);
/// `text` cut at every `separator`, empty pieces kept ("3__4" is "3", "", "4"; "" is one empty piece).
std::vector<std::string_view> SplitText(std::string_view text, char separator);

}  // namespace ds
