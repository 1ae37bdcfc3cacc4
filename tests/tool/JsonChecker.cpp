// A small strict JSON reader for the tests (RFC 8259 grammar, UTF-8 text).
#include "JsonChecker.h"

#include <cstdlib>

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

class Parser {
 public:
  explicit Parser(const std::string& text) : _text(text) {}

  bool Document(Json& value, std::string& error) {
    const bool ok = Space() && Value(value, 0) && Space() &&
                    (_pos == _text.size() || Fail("garbage after the value"));
    if (!ok) error = "at byte " + std::to_string(_pos) + ": " + _error;
    return ok;
  }

 private:
  bool Fail(const std::string& why) {
    if (_error.empty()) _error = why;
    return false;
  }
  bool Space() {
    while (_pos < _text.size() && (_text[_pos] == ' ' || _text[_pos] == '\t' ||
                                   _text[_pos] == '\n' || _text[_pos] == '\r'))
      ++_pos;
    return true;
  }
  bool Literal(const char* word) {
    const std::string w = word;
    if (_text.compare(_pos, w.size(), w) != 0) return Fail("unknown literal");
    _pos += w.size();
    return true;
  }
  bool Value(Json& v, int depth) {
    if (depth > 64) return Fail("nested too deep");
    if (_pos >= _text.size()) return Fail("value expected");
    switch (_text[_pos]) {
      case 'n':
        v.kind = Json::Kind::Null;
        return Literal("null");
      case 't':
        v.kind = Json::Kind::Bool;
        v.boolean = true;
        return Literal("true");
      case 'f':
        v.kind = Json::Kind::Bool;
        v.boolean = false;
        return Literal("false");
      case '"':
        v.kind = Json::Kind::String;
        return String(v.string);
      case '[':
        return Array(v, depth);
      case '{':
        return Object(v, depth);
      default:
        return Number(v);
    }
  }
  bool Array(Json& v, int depth) {
    v.kind = Json::Kind::Array;
    ++_pos;
    Space();
    if (_pos < _text.size() && _text[_pos] == ']') return ++_pos, true;
    for (;;) {
      Json item;
      if (!(Space() && Value(item, depth + 1) && Space())) return false;
      v.items.push_back(std::move(item));
      if (_pos < _text.size() && _text[_pos] == ',') {
        ++_pos;
        continue;
      }
      if (_pos < _text.size() && _text[_pos] == ']') return ++_pos, true;
      return Fail("',' or ']' expected");
    }
  }
  bool Object(Json& v, int depth) {
    v.kind = Json::Kind::Object;
    ++_pos;
    Space();
    if (_pos < _text.size() && _text[_pos] == '}') return ++_pos, true;
    for (;;) {
      std::string key;
      Json item;
      Space();
      if (_pos >= _text.size() || _text[_pos] != '"') return Fail("member name expected");
      if (!String(key)) return false;
      Space();
      if (_pos >= _text.size() || _text[_pos] != ':') return Fail("':' expected");
      ++_pos;
      if (!(Space() && Value(item, depth + 1) && Space())) return false;
      for (const auto& m : v.members)
        if (m.first == key) return Fail("member \"" + key + "\" twice");
      v.members.emplace_back(std::move(key), std::move(item));
      if (_pos < _text.size() && _text[_pos] == ',') {
        ++_pos;
        continue;
      }
      if (_pos < _text.size() && _text[_pos] == '}') return ++_pos, true;
      return Fail("',' or '}' expected");
    }
  }
  bool Number(Json& v) {
    const size_t start = _pos;
    const auto digits = [&] {
      const size_t from = _pos;
      while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') ++_pos;
      return _pos > from;
    };
    if (_pos < _text.size() && _text[_pos] == '-') ++_pos;
    if (_pos < _text.size() && _text[_pos] == '0')
      ++_pos;
    else if (!digits())
      return Fail("value expected");
    if (_pos < _text.size() && _text[_pos] == '.') {
      ++_pos;
      if (!digits()) return Fail("digits expected after '.'");
    }
    if (_pos < _text.size() && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
      ++_pos;
      if (_pos < _text.size() && (_text[_pos] == '+' || _text[_pos] == '-')) ++_pos;
      if (!digits()) return Fail("digits expected in the exponent");
    }
    v.kind = Json::Kind::Number;
    v.number = std::strtod(_text.substr(start, _pos - start).c_str(), nullptr);
    return true;
  }
  static void Put(std::string& out, unsigned long code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  bool Hex4(unsigned long& code) {
    if (_pos + 4 > _text.size()) return Fail("four hex digits expected");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = _text[_pos++];
      code <<= 4;
      if (c >= '0' && c <= '9')
        code |= c - '0';
      else if (c >= 'a' && c <= 'f')
        code |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        code |= c - 'A' + 10;
      else
        return Fail("hex digit expected");
    }
    return true;
  }
  // A valid UTF-8 sequence starting at _pos, copied to out.
  bool Utf8(std::string& out) {
    const unsigned char lead = static_cast<unsigned char>(_text[_pos]);
    size_t length = lead < 0x80                      ? 1
                    : (lead >= 0xC2 && lead <= 0xDF) ? 2
                    : (lead >= 0xE0 && lead <= 0xEF) ? 3
                    : (lead >= 0xF0 && lead <= 0xF4) ? 4
                                                     : 0;
    if (length == 0 || _pos + length > _text.size()) return Fail("not UTF-8");
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(_text[_pos + k]) & 0xC0) != 0x80) return Fail("not UTF-8");
    out.append(_text, _pos, length);
    _pos += length;
    return true;
  }
  bool String(std::string& out) {
    ++_pos;  // the opening quote
    while (_pos < _text.size()) {
      const unsigned char c = static_cast<unsigned char>(_text[_pos]);
      if (c == '"') return ++_pos, true;
      if (c < 0x20) return Fail("raw control character in a string");
      if (c != '\\') {
        if (!Utf8(out)) return false;
        continue;
      }
      if (++_pos >= _text.size()) break;
      const char e = _text[_pos++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned long code;
          if (!Hex4(code)) return false;
          if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned long low;
            if (_text.compare(_pos, 2, "\\u") != 0) return Fail("lone surrogate");
            _pos += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail("lone surrogate");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return Fail("lone surrogate");
          }
          Put(out, code);
          break;
        }
        default:
          return Fail("unknown escape");
      }
    }
    return Fail("unterminated string");
  }

  const std::string& _text;
  size_t _pos = 0;
  std::string _error;
};

}  // namespace

bool ParseJson(const std::string& text, Json& value, std::string& error) {
  value = Json();
  return Parser(text).Document(value, error);
}

}  // namespace qorvri::test
