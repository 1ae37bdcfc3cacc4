// The report tree and its JSON form.
#include "Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "Utf8.h"

namespace qorvri::tool {

// The key is looked up by a linear scan, so a replaced member keeps its place in the order and a
// new one goes last. The kind is neither checked nor changed, and AppendJson writes members only
// for an Object. The returned reference points into _members: a later Set that adds a key may move
// the storage and leave it dangling.
Value& Value::Set(const std::string& key, Value value) {
  for (auto& member : _members)
    if (member.first == key) return member.second = std::move(value);
  _members.emplace_back(key, std::move(value));
  return _members.back().second;
}

// Gives nullptr when no member has the key; the pointer lasts only until a new member makes
// _members grow.
const Value* Value::Find(const std::string& key) const {
  for (const auto& member : _members)
    if (member.first == key) return &member.second;
  return nullptr;
}

Value* Value::Find(const std::string& key) {
  for (auto& member : _members)
    if (member.first == key) return &member.second;
  return nullptr;
}

// The reference has the same limit as that of Set: the next Push may move the items.
Value& Value::Push(Value value) {
  _items.push_back(std::move(value));
  return _items.back();
}

std::string FormatNumber(double number) {
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
  char buffer[64];
  // With no precision given, to_chars picks the shortest form that reads back, so 0.1 gives "0.1"
  // and 1.0 gives "1". It writes no terminating zero, hence the string is built up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

namespace {

void AppendEscape(std::string& out, unsigned code) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
  out += buffer;
}

// Printable ASCII other than the quote and the backslash stands for itself.
bool Plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

// Each pass consumes at least one byte, so the loop ends. The continue statements inside the
// switch go on with the for loop.
void AppendString(std::string& out, const std::string& text) {
  out += '"';
  for (size_t i = 0; i < text.size();) {
    // Runs of plain characters go in at once: most text is nothing else.
    size_t run = i;
    while (run < text.size() && Plain(static_cast<unsigned char>(text[run]))) ++run;
    if (run > i) {
      out.append(text, i, run - i);
      i = run;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\b':
        out += "\\b";
        ++i;
        continue;
      case '\f':
        out += "\\f";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      default:
        break;
    }
    if (c < 0x20) {
      AppendEscape(out, c);
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      AppendEscape(out, c);  // a stray byte: its Latin-1 character
      ++i;
      continue;
    }
    out.append(text, i, length);
    i += length;
  }
  out += '"';
}

void AppendJson(std::string& out, const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      out += "null";
      break;
    case Value::Kind::Bool:
      out += value.AsBool() ? "true" : "false";
      break;
    case Value::Kind::Integer:
      out += std::to_string(value.AsInteger());
      break;
    case Value::Kind::Number:
      // JSON has no literal for the "nan" and "inf" that FormatNumber would give.
      out += std::isfinite(value.AsNumber()) ? FormatNumber(value.AsNumber()) : "null";
      break;
    case Value::Kind::String:
      AppendString(out, value.AsString());
      break;
    case Value::Kind::Array: {
      out += '[';
      bool first = true;
      for (const auto& item : value.items()) {
        // The comma goes before every item but the first, so an empty array gives "[]".
        if (!first) out += ',';
        first = false;
        AppendJson(out, item);
      }
      out += ']';
      break;
    }
    case Value::Kind::Object: {
      out += '{';
      bool first = true;
      for (const auto& member : value.members()) {
        if (!first) out += ',';
        first = false;
        AppendString(out, member.first);
        out += ':';
        AppendJson(out, member.second);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

void AppendJsonString(std::string& out, const std::string& text) { AppendString(out, text); }

std::string ToJson(const Value& value) {
  std::string out;
  AppendJson(out, value);
  return out;
}

}  // namespace qorvri::tool
