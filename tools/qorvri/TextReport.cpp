// The report tree as indented text for people.
#include <cctype>

#include "Utf8.h"
#include "Value.h"

namespace qorvri::tool {

std::string TextLabel(const std::string& key) {
  std::string label = key;
  for (char& c : label)
    if (c == '_') c = ' ';
  return label;
}

// Text shown bare unless a person could misread it: empty, blanks at an end, a
// control character or a leading quote. Those are shown quoted and escaped. Either way
// the text is valid UTF-8, as JSON is: a byte of the file that is not part of UTF-8
// shows as its Latin-1 character, never as a byte a terminal cannot show.
void AppendTextString(std::string& out, const std::string& s) {
  bool quote = s.empty() || s.front() == '"' || s.front() == ' ' || s.back() == ' ' ||
               s.front() == '\t' || s.back() == '\t';
  bool ascii = true;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) quote = true;
    if (u >= 0x80) ascii = false;
  }
  if (quote)
    AppendJsonString(out, s);
  else if (ascii)
    out += s;
  else
    out += ToValidUtf8(s);
}

namespace {

std::string ScalarText(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return "(none)";
    case Value::Kind::Bool:
      return value.AsBool() ? "yes" : "no";
    case Value::Kind::Integer:
      return std::to_string(value.AsInteger());
    case Value::Kind::Number:
      return FormatNumber(value.AsNumber());
    case Value::Kind::String: {
      std::string text;
      AppendTextString(text, value.AsString());
      return text;
    }
    default:
      return "";
  }
}

bool AllNumbers(const Value& array) {
  for (const auto& item : array.items())
    if (item.kind() != Value::Kind::Integer && item.kind() != Value::Kind::Number) return false;
  return true;
}

bool AllScalars(const Value& array) {
  for (const auto& item : array.items())
    if (!item.IsScalar()) return false;
  return true;
}

void AppendMembers(std::string& out, const Value& object, const std::string& indent,
                   const std::string& firstIndent);

void AppendMember(std::string& out, const std::string& key, const Value& value,
                  const std::string& indent) {
  out += indent + TextLabel(key) + ":";
  if (value.IsScalar()) {
    out += " " + ScalarText(value) + "\n";
  } else if (value.kind() == Value::Kind::Object) {
    out += "\n";
    AppendMembers(out, value, indent + "  ", indent + "  ");
  } else if (value.items().empty()) {
    out += " (none)\n";
  } else if (AllNumbers(value)) {
    for (const auto& item : value.items()) out += " " + ScalarText(item);
    out += "\n";
  } else if (AllScalars(value)) {
    out += "\n";
    for (const auto& item : value.items()) out += indent + "  " + ScalarText(item) + "\n";
  } else {
    out += "\n";
    for (const auto& item : value.items()) {
      if (item.kind() == Value::Kind::Object)
        AppendMembers(out, item, indent + "    ", indent + "  - ");
      else
        out += indent + "  - " + ScalarText(item) + "\n";
    }
  }
}

void AppendMembers(std::string& out, const Value& object, const std::string& indent,
                   const std::string& firstIndent) {
  bool first = true;
  for (const auto& member : object.members()) {
    if (member.first == "command") continue;
    AppendMember(out, member.first, member.second, first ? firstIndent : indent);
    first = false;
  }
}

}  // namespace

std::string ToTextItem(const Value& item) {
  std::string out;
  if (item.kind() == Value::Kind::Object)
    AppendMembers(out, item, "    ", "  - ");
  else if (item.IsScalar())
    out = "  " + ScalarText(item) + "\n";
  else
    AppendMember(out, "-", item, "  ");
  return out;
}

std::string ToText(const Value& value) {
  std::string out;
  if (value.kind() == Value::Kind::Object)
    AppendMembers(out, value, "", "");
  else
    out = ScalarText(value) + "\n";
  return out;
}

}  // namespace qorvri::tool
