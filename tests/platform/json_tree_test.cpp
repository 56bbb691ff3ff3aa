// The loader's JSON reader against the JSON library it stands in for: the same values, the
// same keys in the same order, and the same message for every broken text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/scene/internal/json_tree.h"
#include "platform/scene/internal/load_context.h"
#include "platform/scene/scene_loader.h"

namespace platform::scene_internal {
namespace {

// Empty when the two values are the same, else where and how they differ.
std::string difference(const JsonValue& a, const JsonValue& b, const std::string& at = "") {
  if (a.kind() != b.kind()) return at + ": kinds differ";
  switch (a.kind()) {
    case JsonValue::Kind::Bool: return a.asBool() == b.asBool() ? "" : at + ": bools differ";
    case JsonValue::Kind::Int:
    case JsonValue::Kind::Unsigned:
      return a.asUint64() == b.asUint64() ? "" : at + ": integers differ";
    case JsonValue::Kind::Float: {
      const double x = a.asDouble(), y = b.asDouble();
      return std::memcmp(&x, &y, sizeof x) == 0 ? "" : at + ": floats differ";
    }
    case JsonValue::Kind::String: return a.str() == b.str() ? "" : at + ": strings differ";
    case JsonValue::Kind::Array:
      if (a.size() != b.size()) return at + ": lengths differ";
      for (std::size_t i = 0; i < a.size(); ++i)
        if (auto d = difference(a[i], b[i], at + "/" + std::to_string(i)); !d.empty()) return d;
      return "";
    case JsonValue::Kind::Object:
      if (a.size() != b.size()) return at + ": member counts differ";
      for (std::size_t i = 0; i < a.size(); ++i) {
        const JsonMember &x = a.members()[i], &y = b.members()[i];
        if (x.key != y.key) return at + ": keys differ";
        if (auto d = difference(x.value, y.value, at + "/" + std::string(x.key)); !d.empty())
          return d;
      }
      return "";
    case JsonValue::Kind::Null: return "";
  }
  return at + ": unknown kind";
}

// Empty when the reader and the library agree on `text`.
std::string disagreement(const std::string& text, const SceneLimits& limits = {}) {
  std::vector<SceneProblem> ours, theirs;
  auto tree = parseJsonTree(text, "t.json", limits, ours);
  json doc;
  const bool ok = parseJson(text, "t.json", limits, doc, theirs);
  if (ok != (tree != nullptr)) return ok ? "the reader refused it" : "the reader took it";
  if (!ok) {
    if (ours.size() != 1 || theirs.size() != 1) return "not one problem each";
    return ours[0].message == theirs[0].message ? "" : "messages differ: " + ours[0].message;
  }
  return difference(tree->root(), jsonTreeOf(doc)->root());
}

TEST(JsonTree, ReadsWhatTheLibraryReads) {
  const char* const texts[] = {
      // Keys in byte order, a repeated key keeping its last value, at every depth.
      R"({"b": 1, "a": 2, "B": 3, "a": [4, {"z": 0, "y": 1, "z": 2}], "": null, "\u00e9": 5})",
      R"({"k": {"x": 1}, "k": "then a string"})",
      // Integers signed, unsigned, too long for 64 bits; floats, negative zero, exponents.
      "[0, -0, 1, -1, 9223372036854775807, 9223372036854775808, -9223372036854775808,"
      " -9223372036854775809, 18446744073709551615, 18446744073709551616,"
      " 99999999999999999999999, 0.5, -0.0, 1e3, 1E-3, 2.5e+2, 1.7976931348623157e308,"
      " 4.9e-324, 1e-400, 0.0e0, 123456789012345678901234567890e-10]",
      // Either side of the digit counts read without the full conversion: 19 for an integer,
      // 15 for a decimal.
      "[9999999999999999999, -9999999999999999999, -9223372036854775807, 1000000000000000000,"
      " 0.12345678901234, -0.123456789012345, 999999999999999.9, 12345678901234.5, "
      "0.000000000000001,"
      " -0, 0.10, 1.0e1]",
      // Escapes, surrogate pairs, a NUL byte, UTF-8 of every length.
      R"(["a\"b\\c\/d\b\f\n\r\t", "\u0041\u00FF\u20ac\ud83d\ude00", "\u0000x", "√ © 😀 ܐ"])",
      // Comments, a byte order mark, whitespace of every kind.
      "\xEF\xBB\xBF // lead\n{ /* a */ \"a\" /* b */ : // c\r [1 /* ,2 */, 3]\t} // end",
      "[1,            \t     \n\r             2          /* */           ]               ",
      "[1,                                          \n                                   2]",
      "true",
      "false",
      "null",
      "\"just a string\"",
      "[]",
      "{}",
      "[[], {}, [[]]]",
  };
  for (const char* text : texts) EXPECT_EQ(disagreement(text), "") << text;
}

// Strings are scanned several bytes at a time and objects sorted by one of two means by their
// size: an escape, a control byte or a multi-byte character at every place of a long string,
// and objects short and long, in order, reversed, shuffled and with keys given twice.
TEST(JsonTree, ReadsLongStringsAndWideObjectsAsTheLibraryDoes) {
  const char* const inserts[] = {"\\\"", "\\\\", "\\n", "\t", "\xC3\xA9", "\xF0\x9F\x98\x80",
                                 "\x80", "\""};
  for (std::size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33})
    for (std::size_t at = 0; at <= length; ++at)
      for (const char* insert : inserts) {
        std::string body(length, 'a');
        body.insert(at, insert);
        EXPECT_EQ(disagreement("[\"" + body + "\", \"" + body + "\"]"), "") << body;
        EXPECT_EQ(disagreement("\"" + body), "") << body;
      }
  std::mt19937 random(3);
  for (int count : {2, 5, 24, 25, 60}) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("k" + std::to_string(100 + i));
    std::vector<std::vector<std::string>> orders = {keys, {keys.rbegin(), keys.rend()}, keys};
    std::shuffle(orders[2].begin(), orders[2].end(), random);
    orders.push_back(orders[2]);
    orders[3].insert(orders[3].end(), keys.begin(), keys.begin() + count / 2);
    std::shuffle(orders[3].begin(), orders[3].end(), random);
    for (const auto& order : orders) {
      std::string text = "{";
      for (std::size_t i = 0; i < order.size(); ++i)
        text += (i ? ", \"" : "\"") + order[i] + "\": " + std::to_string(i);
      EXPECT_EQ(disagreement(text + "}"), "") << text;
    }
  }
}

// True when the reader read the object `text` itself rather than leave it to the library: its
// first key then lies in the text, where a tree made from the library's values holds a copy.
bool readByTheReader(const std::string& text) {
  std::vector<SceneProblem> problems;
  auto tree = parseJsonTree(text, "t.json", {}, problems);
  if (!tree || tree->root().members().empty()) return false;
  const char* key = tree->root().members()[0].key.data();
  return key >= tree->text().data() && key < tree->text().data() + tree->text().size();
}

// The tree's stores grow by blocks: texts far denser than a scene fill many, containers at
// every depth start new ones, and arrays and objects wider than a block read the same too.
TEST(JsonTree, ReadsDenseTextsAsTheLibraryDoes) {
  std::string arrays = "[", objects = "{", mixed = "[", wide = "[", wideObject = "{";
  for (int i = 0; i < 400; ++i) {
    const std::string n = std::to_string(i % 10);
    arrays += (i ? ",[" : "[") + n + ",[" + n + "],[]]";
    objects += (i ? ",\"" : "\"") + std::to_string(i) + "\":{\"a\":[" + n + "],\"b\":{}}";
    mixed += (i ? ",{\"k\":[{\"z\":" : "{\"k\":[{\"z\":") + n + ",\"y\":[[" + n + "]]}]}";
  }
  for (int i = 0; i < 5000; ++i) {
    wide += (i ? "," : "") + std::to_string(i);
    wideObject += (i ? ",\"" : "\"") + std::to_string(4999 - i) + "\":[" + std::to_string(i) + "]";
  }
  for (const std::string& text : {arrays + "]", objects + "}", mixed + "]", wide + "]",
                                  "[" + wideObject + "}, " + wide + "]]"}) {
    const std::string named = "{\"dense\": " + text + "}";
    EXPECT_EQ(disagreement(named), "") << text.substr(0, 80);
    EXPECT_TRUE(readByTheReader(named)) << text.substr(0, 80);
  }
}

// Decimals of every length up to past the exact shortcut's fifteen digits, the point anywhere.
TEST(JsonTree, ReadsDecimalsAsTheLibraryDoes) {
  std::mt19937 random(11);
  std::string text = "[0.0, -0.0, 0.1, 0.2, 0.3, 999999999999999.9, 0.000000000000001, 1.5e3";
  for (int i = 0; i < 3000; ++i) {
    const int digits = 2 + static_cast<int>(random() % 17);
    std::string number;
    for (int d = 0; d < digits; ++d) number += static_cast<char>('0' + random() % 10);
    if (number[0] == '0') number[0] = '1';
    number.insert(1 + random() % static_cast<unsigned>(digits - 1), ".");
    text += (random() % 2 ? ", -" : ", ") + number;
  }
  EXPECT_EQ(disagreement(text + "]"), "");
}

// The point of the reader: a plain scene is read in one pass, its strings left in the text.
TEST(JsonTree, StringsWithoutEscapesViewTheText) {
  std::vector<SceneProblem> problems;
  auto tree =
      parseJsonTree(R"({"objects": [{"name": "Crate", "tag": "a\"b"}]})", "t.json", {}, problems);
  ASSERT_NE(tree, nullptr);
  const JsonValue& crate = (*tree->root().find("objects"))[0];
  const std::string_view name = crate.find("name")->str();
  EXPECT_EQ(name, "Crate");
  EXPECT_TRUE(name.data() > tree->text().data() &&
              name.data() < tree->text().data() + tree->text().size());
  EXPECT_EQ(crate.find("tag")->str(), "a\"b");
}

TEST(JsonTree, BrokenTextsGetTheLibrarysMessages) {
  using namespace std::string_literals;
  const std::string texts[] = {
      "",
      " ",
      "\xEF\xBB",
      "\xEF\xBB\xBF",
      "{",
      "[1,]",
      "{\"a\":1,}",
      "{\"a\" 1}",
      "{1: 2}",
      "[01]",
      "[-]",
      "[1.]",
      "[1e]",
      "[+1]",
      "[.5]",
      "[1e400]",
      "[-1e400]",
      "[tru]",
      "[nul]",
      "truex",
      "[1] [2]",
      "\"\\x\"",
      "\"\\u12\"",
      "\"\\ud800\"",
      "\"\\udc00\"",
      "\"\\ud800\\u0041\"",
      "\"tab\there\"",
      "\"nul\0\""s,
      "\"\xC0\xAF\"",
      "\"\xE0\x80\xAF\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xF5\x80\x80\x80\"",
      "\"\x80\"",
      "\"\xC3\"",
      "\"unterminated",
      "/* open",
      "[1 / 2]",
      "[1] /",
      "# no",
      "{\"a\":1}}",
      // A NUL byte before the text's true end, in each place a scan passes over.
      "1 /* \0 */"s,
      "[1, /*\0*/ 2]"s,
      "1 // a\0b\n"s,
      "1 // a\0"s,
      "[1,\0 2]"s,
      "[1, \n \0 2]"s,
      "[1\0]"s,
      "1\0"s,
      "[1.5\0]"s,
      "[1e\0]"s,
      "[tr\0e]"s,
      "{\"a\"\0: 1}"s,
      "{\"a\0\": 1}"s,
      "{\0\"a\": 1}"s,
      "[\"0123456789abcdef\0\"]"s,
      "\"\\\0\""s,
      "\"\\u00\0\""s,
      "\"\xC3\0\""s,
      "/\0"s,
  };
  for (const std::string& text : texts) EXPECT_EQ(disagreement(text), "") << text;
}

TEST(JsonTree, LimitsAreTheLibrarysLimits) {
  SceneLimits limits;
  limits.maxDepth = 3;
  limits.maxFileBytes = 64;
  EXPECT_EQ(disagreement("[[[1]]]", limits), "");
  EXPECT_EQ(disagreement("[[[[1]]]]", limits), "");
  EXPECT_EQ(disagreement("{\"a\": {\"b\": [[]]}}", limits), "");
  EXPECT_EQ(disagreement("[[[[broken", limits), "");  // too deep wins over broken
  EXPECT_EQ(disagreement(std::string(65, ' ') + "1", limits), "");
  std::vector<SceneProblem> problems;
  EXPECT_EQ(parseJsonTree("[[[[1]]]]", "t.json", limits, problems), nullptr);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].message, "the JSON is nested deeper than 3 levels");
}

// Random damage to a small scene: every text the library takes must read the same, and every
// text it refuses must be refused with its message.
TEST(JsonTree, AgreesWithTheLibraryOnDamagedScenes) {
  const std::string scene =
      R"({"format": "sniper-scene", "objects": [{"name": "Crate\u00e9", "position": [1.5, -0, 2e2],)"
      R"( "components": [{"type": "Light", "fields": {"range": 12, "colour": "#ff8800"}}]},)"
      R"( /* c */ {"name": "B", "tag": "x", "tag": "y", "active": true, "keep": null}]})";
  const char alphabet[] = "{}[]\",:.-+eE0159tfnul\\/*\n \xC3\xA9\xED\xF0";
  std::mt19937 random(7);
  for (int round = 0; round < 1500; ++round) {
    std::string text = scene;
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % text.size();
      const char c = alphabet[random() % (sizeof alphabet - 1)];
      switch (random() % 3) {
        case 0: text[at] = c; break;
        case 1: text.insert(text.begin() + static_cast<long>(at), c); break;
        default: text.erase(at, 1); break;
      }
    }
    ASSERT_EQ(disagreement(text), "") << text;
  }
}

}  // namespace
}  // namespace platform::scene_internal
