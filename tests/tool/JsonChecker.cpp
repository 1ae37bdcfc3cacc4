// The tool's JSON read back with nlohmann-json, strictly: RFC 8259 grammar, UTF-8 text,
// and (which the library leaves to its user) no key twice in one object.
#include "JsonChecker.h"

#include <nlohmann/json.hpp>
#include <set>

namespace qorvri::test {

const Json& Json::operator[](const std::string& key) const {
  static const Json null;
  for (const auto& member : members)
    if (member.first == key) return member.second;
  return null;
}

bool Json::Has(const std::string& key) const {
  for (const auto& member : members)
    if (member.first == key) return true;
  return false;
}

namespace {

// Members in the order the text gives them, so that a test can check the tool's order.
using Document = nlohmann::ordered_json;

Json Converted(const Document& from) {
  Json to;
  switch (from.type()) {
    case Document::value_t::null:
      break;
    case Document::value_t::boolean:
      to.kind = Json::Kind::Bool;
      to.boolean = from.get<bool>();
      break;
    case Document::value_t::number_integer:
    case Document::value_t::number_unsigned:
    case Document::value_t::number_float:
      to.kind = Json::Kind::Number;
      to.number = from.get<double>();
      break;
    case Document::value_t::string:
      to.kind = Json::Kind::String;
      to.string = from.get<std::string>();
      break;
    case Document::value_t::array:
      to.kind = Json::Kind::Array;
      for (const Document& item : from) to.items.push_back(Converted(item));
      break;
    case Document::value_t::object:
      to.kind = Json::Kind::Object;
      for (const auto& member : from.items())
        to.members.emplace_back(member.key(), Converted(member.value()));
      break;
    default:  // binary values and the parser's own "discarded" never come from text
      break;
  }
  return to;
}

}  // namespace

bool ParseJson(const std::string& text, Json& value, std::string& error) {
  // The keys of each object open at the moment; a repeated one is a fault of the tool.
  std::vector<std::set<std::string>> open;
  std::string repeated;
  const auto watch = [&](int, Document::parse_event_t event, Document& parsed) {
    if (event == Document::parse_event_t::object_start) {
      open.emplace_back();
    } else if (event == Document::parse_event_t::object_end) {
      if (!open.empty()) open.pop_back();
    } else if (event == Document::parse_event_t::key && !open.empty()) {
      const auto& key = parsed.get_ref<const std::string&>();
      if (!open.back().insert(key).second && repeated.empty()) repeated = key;
    }
    return true;
  };
  Document parsed;
  try {
    parsed = Document::parse(text, watch);
  } catch (const Document::exception& failure) {
    error = failure.what();
    return false;
  }
  if (!repeated.empty()) {
    error = "the key \"" + repeated + "\" twice in one object";
    return false;
  }
  value = Converted(parsed);
  return true;
}

}  // namespace qorvri::test
