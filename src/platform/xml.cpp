/*
 * Wraps pugixml in small element handles and parse-or-nothing functions. XmlDocument::Parse
 * checks, parses and vets a text, and Root, Child, Children and Attribute then walk the tree it
 * owns. Each look-up on an empty element gives an empty result, so a chain such as
 * Root().Child("a").Attribute("b") needs no test in between. The number and split functions stand
 * apart from the tree and work on any text.
 */
#include "platform/xml.h"

#include <charconv>
#include <cmath>
#include <pugixml.hpp>
#include <system_error>

namespace ds {

std::string_view XmlElement::name() const { return node_ ? pugi::xml_node(node_).name() : std::string_view(); }

// Only direct children are searched. Text nodes have an empty name, so without the type test an
// empty childName would match one.
XmlElement XmlElement::Child(std::string_view childName) const {
  if (!node_) return {};
  for (pugi::xml_node c = pugi::xml_node(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && childName == c.name()) return XmlElement(c.internal_object());
  return {};
}

std::vector<XmlElement> XmlElement::Children() const {
  std::vector<XmlElement> out;
  if (!node_) return out;
  for (pugi::xml_node c = pugi::xml_node(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) out.push_back(XmlElement(c.internal_object()));
  return out;
}

// An attribute that is present but empty gives an optional holding "", which differs from the
// nullopt of a missing one.
std::optional<std::string_view> XmlElement::Attribute(std::string_view attributeName) const {
  if (!node_) return std::nullopt;
  for (pugi::xml_attribute a = pugi::xml_node(node_).first_attribute(); a; a = a.next_attribute())
    if (attributeName == a.name()) return std::string_view(a.value());
  return std::nullopt;
}

// These members are defined here because unique_ptr needs the complete xml_document to delete it.
// A move hands over the pointer and leaves the tree in place, so elements taken earlier stay
// valid.
XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxXmlBytes) {
    error = "document of " + std::to_string(text.size()) + " bytes is over the " + std::to_string(kMaxXmlBytes) +
            " byte limit";
    return std::nullopt;
  }
  XmlDocument doc;
  // The declaration is kept in the tree only so that it can be seen and refused.
  const unsigned options = pugi::parse_default | pugi::parse_doctype;
  // load_buffer parses its own copy, so the caller's text may go away after Parse.
  const pugi::xml_parse_result result = doc.doc_->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!result) {
    error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    return std::nullopt;
  }
  for (pugi::xml_node c = doc.doc_->first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_doctype) {
      error = "document type declarations are not accepted";
      return std::nullopt;
    }
  if (!doc.doc_->document_element()) {
    error = "no root element";
    return std::nullopt;
  }
  return doc;
}

XmlElement XmlDocument::Root() const { return XmlElement(doc_->document_element().internal_object()); }

std::optional<int> ParseWholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that does not fit: "12px" gives 12 with ptr at the p,
  // which the end test refuses. "2147483648" sets ec instead.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimalNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // Fixed notation only: no exponent, and from_chars never reads "inf" or "nan" as a fixed number
  // that is finite, which the test below refuses anyway.
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // A separator at the very end leaves start equal to the size, which substr accepts: "3_"
      // gives "3" and "".
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace ds
