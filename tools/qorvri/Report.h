// Where a command puts what it answers: a stream written as the command goes (JSON for
// scripts, indented text for people), or a tree kept for a caller that embeds it.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "Value.h"

namespace qorvri::tool {

class Report {
 public:
  virtual ~Report() = default;

  // A member of the report. Each key is given once.
  virtual void Set(const std::string& key, Value value) = 0;
  // A list member given item by item, so that a long list is never held whole.
  virtual void BeginList(const std::string& key) = 0;
  virtual void Item(const Value& item) = 0;
  // An item that is an object of text members only, the item of a long list
  // ({"name": ..., "value": ...}): what Item gives for it, without building the Value.
  using Texts = std::initializer_list<std::pair<const char*, const char*>>;
  virtual void ItemOfTexts(Texts members);
  virtual void EndList() = 0;
  // An item of the list that holds a long list of its own, written in three parts:
  // head's members, then the entries of its list under key one by one, then tail's
  // members. What Item gives for the whole object.
  virtual void BeginItemWithList(const Value& head, const std::string& key);
  virtual void ItemListEntry(const Value& entry);
  virtual void EndItemWithList(const Value& tail);
  // A line for people (check's "FILE:LINE:COLUMN: error: reason"); not part of JSON.
  virtual void Line(const std::string& text) = 0;
  // Whether the report is read by a program; commands with a form of their own for
  // people (check) ask.
  virtual bool json() const = 0;
  // Hands on what was written so far (check does after each file, so that a person
  // sees each file's lines as soon as it is read).
  virtual void Flush() {}
  // A command that writes its own output to standard output (axis --svg -) calls this
  // before anything else: the report is then not written, so that standard output holds
  // that output alone. The error and message still reach standard error.
  virtual void GiveUpStandardOutput() {}

  // The "error" and "message" members, which the tool also writes to standard error.
  const std::string& error() const { return _error; }
  const std::string& message() const { return _message; }
  // Says that the "error" or "message" is a problem of a file in the one form of the tool
  // (FILE:LINE:COLUMN: error: reason): standard error then has it as it stands, without
  // the tool's name before it, so that a CI log reader takes it.
  void MarkProblem() { _problem = true; }
  bool problem() const { return _problem; }

 protected:
  void Remember(const std::string& key, const Value& value);

 private:
  std::string _error;
  std::string _message;
  bool _problem = false;
  Value _item;  // the item being given in parts
  std::string _itemList;
};

// Writes each member as it comes. JSON: one object, "command" first and "exit_status"
// last, on one line. Text: "key: value" lines; "command" and "error" are left out
// ("error" goes to standard error).
class StreamReport final : public Report {
 public:
  StreamReport(std::FILE* out, bool json) : _out(out), _json(json) {}

  void Set(const std::string& key, Value value) override;
  void BeginList(const std::string& key) override;
  void Item(const Value& item) override;
  void ItemOfTexts(Texts members) override;
  void EndList() override;
  void BeginItemWithList(const Value& head, const std::string& key) override;
  void ItemListEntry(const Value& entry) override;
  void EndItemWithList(const Value& tail) override;
  void Line(const std::string& text) override;
  bool json() const override { return _json; }

  // Ends the report with the exit status and flushes it; false when anything of it
  // could not be written.
  bool Finish(int exitStatus);
  // After a failed Finish: the errno of the first write that failed (0: none was given).
  int writeError() const { return _writeError; }
  void Flush() override;
  void GiveUpStandardOutput() override;

 private:
  void Write(const std::string& text);
  void Member(const std::string& key);

  std::FILE* _out;
  bool _json;
  bool _failed = false;
  int _writeError = 0;
  bool _quiet = false;   // standard output is the command's own
  bool _open = false;    // JSON: "{" written
  std::string _listKey;  // text: the list's key, written with its first item
  bool _listEmpty = true;
  std::string _pending;   // written, not yet handed to the stream
  bool _entries = false;  // JSON: entries of the item's own list written
};

// Keeps the report as a tree (the demo embeds each step's report in its own).
class TreeReport final : public Report {
 public:
  void Set(const std::string& key, Value value) override;
  void BeginList(const std::string& key) override;
  void Item(const Value& item) override;
  void EndList() override {}
  void Line(const std::string& text) override;
  bool json() const override { return false; }

  const Value& value() const { return _tree; }

 private:
  Value _tree = Value::Object();
  std::string _list;
};

}  // namespace qorvri::tool
