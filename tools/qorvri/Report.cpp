// The reports a command writes to.
#include "Report.h"

#include <cerrno>

#include "SystemText.h"
#include "Utf8.h"

namespace qorvri::tool {

// Turns what a command reports into text or JSON as it comes, or into a tree. StreamReport formats
// each call into _pending, which Flush passes to Emit once 64 KB have gathered, on request, and at
// Finish. The base class gathers an item given in parts and passes it to Item whole. A list needs
// BeginList, its items and EndList in that order, because _listEmpty decides commas and headings.
// After a failed write, later text is dropped.
void Report::Remember(const std::string& key, const Value& value) {
  if (value.kind() != Value::Kind::String) return;
  if (key == "error") _error = value.AsString();
  if (key == "message") _message = value.AsString();
}

void Report::ItemOfTexts(Texts members) {
  Value item = Value::Object();
  for (const auto& [key, text] : members) item.Set(key, text);
  Item(item);
}

// Holds the item in _item until EndItemWithList, so only one item can be in progress at a time.
void Report::BeginItemWithList(const Value& head, const std::string& key) {
  _item = head;
  _itemList = key;
  _item.Set(key, Value::Array());
}

void Report::ItemListEntry(const Value& entry) {
  if (Value* list = _item.Find(_itemList)) list->Push(entry);
}

void Report::EndItemWithList(const Value& tail) {
  for (const auto& member : tail.members()) _item.Set(member.first, member.second);
  Item(_item);
  _item = Value();
}

void StreamReport::BeginItemWithList(const Value& head, const std::string& key) {
  // The text form of a list depends on all its entries (numbers alone share one line), so text
  // mode gathers the item first.
  if (!_json) return Report::BeginItemWithList(head, key);
  std::string text = _listEmpty ? "{" : ",{";
  // Each member ends with a comma because the list's key always follows: head {"a":1} with key "b"
  // gives {"a":1,"b":[ here.
  for (const auto& member : head.members()) {
    AppendJsonString(text, member.first);
    text += ':' + ToJson(member.second) + ',';
  }
  AppendJsonString(text, key);
  Write(text + ":[");
  _listEmpty = false;
  _entries = false;
}

void StreamReport::ItemListEntry(const Value& entry) {
  if (!_json) return Report::ItemListEntry(entry);
  Write((_entries ? "," : "") + ToJson(entry));
  _entries = true;
}

void StreamReport::EndItemWithList(const Value& tail) {
  if (!_json) return Report::EndItemWithList(tail);
  std::string text = "]";
  for (const auto& member : tail.members()) {
    text += ',';
    AppendJsonString(text, member.first);
    text += ':' + ToJson(member.second);
  }
  Write(text + "}");
}

void StreamReport::ItemOfTexts(Texts members) {
  // This method appends to _pending itself, so it needs the test that Write makes for the others.
  if (_failed || _quiet) return;
  if (_json) {
    _pending += _listEmpty ? "{" : ",{";
    bool first = true;
    for (const auto& [key, text] : members) {
      if (!first) _pending += ',';
      first = false;
      AppendJsonString(_pending, key);
      _pending += ':';
      AppendJsonString(_pending, text);
    }
    _pending += '}';
  } else {
    // The heading waits for the first item, so that EndList can write "(none)" beside it when no
    // item came.
    if (_listEmpty) _pending += TextLabel(_listKey) + ":\n";
    bool first = true;
    for (const auto& [key, text] : members) {
      _pending += first ? "  - " : "    ";
      first = false;
      _pending += TextLabel(key);
      _pending += ": ";
      AppendTextString(_pending, text);
      _pending += '\n';
    }
  }
  _listEmpty = false;
  if (_pending.size() >= 65536) Flush();
}

void StreamReport::Write(const std::string& text) {
  if (_failed || _quiet) return;
  _pending += text;
  // Handed on in blocks: through Emit, so that a Windows console shows Unicode.
  if (_pending.size() >= 65536) Flush();
}

// Drops only what is still pending; text already flushed has gone out, hence the need to call this
// first.
void StreamReport::GiveUpStandardOutput() {
  _pending.clear();
  _quiet = true;
}

void StreamReport::Flush() {
  // Cleared so that a failure which sets no errno is recorded as 0 and not as some older error.
  errno = 0;
  if (!_failed && !_pending.empty() && !Emit(_out, _pending)) {
    _failed = true;
    _writeError = errno;  // kept: the failure may be long past when Finish reports it
  }
  // Emptied after a failure too, so the text does not pile up.
  _pending.clear();
}

void StreamReport::Member(const std::string& key) {
  Write(std::string(_open ? "," : "{") + ToJson(Value(key)) + ":");
  _open = true;
}

void StreamReport::Set(const std::string& key, Value value) {
  // Comes before the value is moved away, and keeps error and message even when Write drops the
  // text.
  Remember(key, value);
  if (_json) {
    Member(key);
    Write(ToJson(value));
  } else if (key != "command" && key != "error") {
    Value one = Value::Object();
    one.Set(key, std::move(value));
    Write(ToText(one));
  }
}

void StreamReport::BeginList(const std::string& key) {
  _listEmpty = true;
  if (_json) {
    Member(key);
    Write("[");
  } else {
    _listKey = key;
  }
}

void StreamReport::Item(const Value& item) {
  if (_json) {
    Write(_listEmpty ? ToJson(item) : "," + ToJson(item));
  } else {
    if (_listEmpty) Write(TextLabel(_listKey) + ":\n");
    Write(ToTextItem(item));
  }
  _listEmpty = false;
}

void StreamReport::EndList() {
  if (_json)
    Write("]");
  else if (_listEmpty)
    Write(TextLabel(_listKey) + ": (none)\n");
}

void StreamReport::Line(const std::string& text) {
  if (!_json) Write(ToValidUtf8(text) + "\n");  // a path may hold any bytes
}

bool StreamReport::Finish(int exitStatus) {
  if (_quiet) return true;
  if (_json) {
    // Member also opens the object when nothing was set, so an empty report becomes
    // {"exit_status":0}.
    Member("exit_status");
    Write(ToJson(Value(exitStatus)) + "}\n");
  }
  Flush();
  if (!_failed && std::ferror(_out) != 0) {
    _failed = true;
    _writeError = errno;
  }
  return !_failed;
}

void TreeReport::Set(const std::string& key, Value value) {
  Remember(key, value);
  _tree.Set(key, std::move(value));
}

void TreeReport::BeginList(const std::string& key) {
  _list = key;
  _tree.Set(key, Value::Array());
}

void TreeReport::Item(const Value& item) {
  // An item is dropped when the tree holds no member under the current list's key.
  if (Value* list = _tree.Find(_list)) list->Push(item);
}

void TreeReport::Line(const std::string& text) {
  Value* lines = _tree.Find("lines");
  if (lines == nullptr) lines = &_tree.Set("lines", Value::Array());
  lines->Push(text);
}

}  // namespace qorvri::tool
