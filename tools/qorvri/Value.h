// The report a command gives: a small tree of values that is printed either as JSON
// for scripts or as indented text for people.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qorvri::tool {

class Value {
 public:
  enum class Kind { Null, Bool, Integer, Number, String, Array, Object };

  Value() = default;
  Value(bool b) : _kind(Kind::Bool), _bool(b) {}  // NOLINT: values read naturally
  Value(int i) : _kind(Kind::Integer), _integer(i) {}
  Value(long i) : _kind(Kind::Integer), _integer(i) {}
  Value(long long i) : _kind(Kind::Integer), _integer(i) {}
  Value(double d) : _kind(Kind::Number), _number(d) {}
  Value(const char* s) : _kind(Kind::String), _string(s != nullptr ? s : "") {}
  Value(std::string s) : _kind(Kind::String), _string(std::move(s)) {}

  static Value Array() { return Value(Kind::Array); }
  static Value Object() {
    Value object(Kind::Object);
    object._members.reserve(4);  // most objects of a report are small
    return object;
  }

  Kind kind() const { return _kind; }
  bool IsScalar() const { return _kind != Kind::Array && _kind != Kind::Object; }
  bool AsBool() const { return _bool; }
  long long AsInteger() const { return _integer; }
  double AsNumber() const { return _number; }
  const std::string& AsString() const { return _string; }

  // Object members, in the order they were set; setting a key again replaces it.
  Value& Set(const std::string& key, Value value);
  const Value* Find(const std::string& key) const;
  Value* Find(const std::string& key);
  const std::vector<std::pair<std::string, Value>>& members() const { return _members; }

  // Array items, in order. Push returns the item added.
  Value& Push(Value value);
  const std::vector<Value>& items() const { return _items; }

 private:
  explicit Value(Kind kind) : _kind(kind) {}

  Kind _kind = Kind::Null;
  bool _bool = false;
  long long _integer = 0;
  double _number = 0;
  std::string _string;
  std::vector<Value> _items;
  std::vector<std::pair<std::string, Value>> _members;
};

// One line of JSON. Strings are escaped; bytes that are not valid UTF-8 are written as
// the Latin-1 character of the byte, so the output is always valid UTF-8; numbers that
// are not finite are written as null.
std::string ToJson(const Value& value);

// text as a JSON string, appended to out.
void AppendJsonString(std::string& out, const std::string& text);
// text as ToText shows a string value (quoted and escaped only where a person could
// misread it), appended to out.
void AppendTextString(std::string& out, const std::string& text);

// Indented "key: value" text for people; the "command" member is left out.
std::string ToText(const Value& value);
// The label of a member in the text form ("exit_status" gives "exit status").
std::string TextLabel(const std::string& key);
// One item of a list member in the text form, as ToText writes it under the key.
std::string ToTextItem(const Value& item);

// A number in its shortest form that reads back to the same double, with "." as the
// decimal separator whatever the locale; "nan", "inf" or "-inf" when not finite.
std::string FormatNumber(double number);

}  // namespace qorvri::tool
