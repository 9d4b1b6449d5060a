/*
 * Parses JSON text into a Json tree with a recursive-descent parser. The parser walks a
 * string_view with a single cursor, at_, and, as a friend, fills the Json fields directly. Parse
 * makes a parser for each call and asks it for a Document, which reads one value and rejects
 * anything after it but blanks. Every syntax problem throws E2eFailure naming what was wrong and
 * the cursor's offset. A lookup by member name returns one shared null value when the name is
 * absent.
 */
#include "tests/wayland/support/Json.h"

#include <cctype>
#include <cstdlib>

#include "tests/e2e/support/E2eFailure.h"

namespace quillmont::e2e {

class JsonParser {
 public:
  // Only a view is kept, so the text must outlive the parser; Parse uses it within a single call.
  explicit JsonParser(std::string_view text) : text_(text) {}

  // For "{} x", Value stops at offset 2, the blanks are skipped to offset 3, and 3 is not the size
  // 4, so this fails with "text after the value at offset 3".
  Json Document() {
    Json value = Value();
    SkipBlanks();
    if (at_ != text_.size()) Fail("text after the value");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw E2eFailure("not JSON (" + what + " at offset " + std::to_string(at_) + ")");
  }

  void SkipBlanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])) != 0) ++at_;
  }

  // Blanks are skipped even when c does not match; the character itself is consumed only on a
  // match.
  bool Take(char c) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  void Expect(char c) {
    if (!Take(c)) Fail(std::string("expected '") + c + "'");
  }

  // No blank skipping here; Value has already done it. substr clamps at the end of the text, so a
  // remainder shorter than the word compares unequal.
  bool TakeWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  Json Value() {
    SkipBlanks();
    if (at_ >= text_.size()) Fail("end of text");
    Json value;
    const char c = text_[at_];
    if (c == '{') {
      value.kind_ = Json::Kind::kObject;
      ++at_;
      if (Take('}')) return value;
      do {
        // String does not skip blanks itself, and blanks may follow the '{' or ','.
        SkipBlanks();
        std::string name = String();
        Expect(':');
        // When a name repeats, the later value replaces the earlier one.
        value.members_[name] = Value();
      } while (Take(','));
      Expect('}');
    } else if (c == '[') {
      value.kind_ = Json::Kind::kArray;
      ++at_;
      if (Take(']')) return value;
      do value.items_.push_back(Value());
      while (Take(','));
      Expect(']');
    } else if (c == '"') {
      value.kind_ = Json::Kind::kString;
      value.string_ = String();
    } else if (TakeWord("true")) {
      value.kind_ = Json::Kind::kBool;
      value.boolean_ = true;
    } else if (TakeWord("false")) {
      // boolean_ keeps its default of false.
      value.kind_ = Json::Kind::kBool;
    } else if (TakeWord("null")) {
      value.kind_ = Json::Kind::kNull;
    } else {
      // strtod needs a NUL-terminated buffer and the view has none, so it reads a copy of at most
      // the next 64 characters.
      const std::string rest(text_.substr(at_, 64));
      char* end = nullptr;
      value.number_ = std::strtod(rest.c_str(), &end);
      if (end == rest.c_str()) Fail("unexpected character");
      value.kind_ = Json::Kind::kNumber;
      // The cursor advances by as many characters as strtod consumed: for "12.5," that is 4.
      at_ += static_cast<std::size_t>(end - rest.c_str());
    }
    return value;
  }

  // A string with its escapes; \u escapes outside ASCII become '?', which no lookup here needs.
  std::string String() {
    if (at_ >= text_.size() || text_[at_] != '"') Fail("expected a string");
    ++at_;
    std::string out;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c == '\\') {
        // A backslash at the very end leaves the loop, and the check below then reports an
        // unterminated string.
        if (at_ >= text_.size()) break;
        c = text_[at_++];
        switch (c) {
          case 'n':
            c = '\n';
            break;
          case 't':
            c = '\t';
            break;
          case 'r':
            c = '\r';
            break;
          case 'b':
            c = '\b';
            break;
          case 'f':
            c = '\f';
            break;
          case 'u': {
            const long code = std::strtol(std::string(text_.substr(at_, 4)).c_str(), nullptr, 16);
            at_ += 4;
            c = code < 0x80 ? static_cast<char>(code) : '?';
            break;
          }
          default:
            break;  // \" \\ \/
        }
      }
      out += c;
    }
    if (at_ >= text_.size()) Fail("unterminated string");
    ++at_;
    return out;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

Json Json::Parse(std::string_view text) { return JsonParser(text).Document(); }

// The static null outlives every call, so chains such as node["rect"]["x"] yield null when "rect"
// is missing, and non-objects, whose members_ is empty, always yield null.
const Json& Json::operator[](const std::string& name) const {
  static const Json kNull;
  const auto found = members_.find(name);
  return found == members_.end() ? kNull : found->second;
}

}  // namespace quillmont::e2e
