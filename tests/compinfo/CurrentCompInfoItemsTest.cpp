// The store's items: what each setter accepts or refuses, what the getters report by
// the presence bits, and what ResetInfo clears and keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PrivateAccess.h"
#include "QORStoreCurrentCompInfo.h"
#include "StoreTestSupport.h"

// Exercises single store objects, mostly filled by Fill, and checks each call from two sides:
// through the public getters, and through the private fields that the member pointers below
// expose. HeldBy copies those fields into a Held value, so a test can compare the state before and
// after a call. The two views differ on purpose. The getters answer by a flag word with one bit
// per item (1 path, 2 links, 4 parameters, 8 part number), so a text can still be held while its
// getter reports it missing, as after ResetInfo.
QORVRI_PRIVATE_STATIC(InfoFlagsOf, QORStoreCurrentCompInfo, _InfoFlags,
                      uint16_t QORStoreCurrentCompInfo::*);
QORVRI_PRIVATE_STATIC(CurrentPathOf, QORStoreCurrentCompInfo, _CurrentPath,
                      QORUnicodeString QORStoreCurrentCompInfo::*);
QORVRI_PRIVATE_STATIC(CurrentPartNumberOf, QORStoreCurrentCompInfo, _CurrentPartNumber,
                      QORUnicodeString QORStoreCurrentCompInfo::*);
QORVRI_PRIVATE_STATIC(ExternalLinksOf, QORStoreCurrentCompInfo, _ExternalLinks,
                      QORListValQORUnicodeString QORStoreCurrentCompInfo::*);
QORVRI_PRIVATE_STATIC(GenerationParamsOf, QORStoreCurrentCompInfo, _GenerationParams,
                      QORListValQORUnicodeString QORStoreCurrentCompInfo::*);

namespace {

using qorvri::test::ListOf;
using qorvri::test::Private;
using qorvri::test::TextsOf;
using Texts = std::vector<std::string>;

// get() yields a pointer to member, so .* reads the field itself. A getter could not stand in for
// this, because it empties its argument and returns E_FAIL when the item's bit is clear.
uint16_t Flags(const QORStoreCurrentCompInfo& s) { return s.*Private<InfoFlagsOf>::get(); }
std::string HeldPath(const QORStoreCurrentCompInfo& s) {
  return (s.*Private<CurrentPathOf>::get()).ConvertToChar();
}
std::string HeldPartNumber(const QORStoreCurrentCompInfo& s) {
  return (s.*Private<CurrentPartNumberOf>::get()).ConvertToChar();
}
Texts HeldLinks(const QORStoreCurrentCompInfo& s) {
  return TextsOf(s.*Private<ExternalLinksOf>::get());
}
Texts HeldParams(const QORStoreCurrentCompInfo& s) {
  return TextsOf(s.*Private<GenerationParamsOf>::get());
}

// Everything a store holds, read directly, to compare before and after a call.
struct Held {
  uint16_t flags;
  std::string path, partNumber;
  Texts links, params;
  // The lists compare as ordered vectors, so a reordered entry or a dropped repeat counts as a
  // change, just like a different flag or text.
  bool operator==(const Held& o) const {
    return flags == o.flags && path == o.path && partNumber == o.partNumber && links == o.links &&
           params == o.params;
  }
};
Held HeldBy(const QORStoreCurrentCompInfo& s) {
  // Filled by position, so the order must follow the fields of Held. Path and part number are both
  // strings, and swapping them would still compile.
  return {Flags(s), HeldPath(s), HeldPartNumber(s), HeldLinks(s), HeldParams(s)};
}

// Sets each of the four items once. The ASSERT macros need a function returning void, and a
// failure leaves only Fill, not the test that called it.
void Fill(QORStoreCurrentCompInfo& store) {
  ASSERT_EQ(store.SetCurrentPath("/parts/bracket.prt"), S_OK);
  ASSERT_EQ(store.SetCurrentPartNumber("PN-100"), S_OK);
  ASSERT_EQ(store.AddExternalLink("link-a"), S_OK);
  // Held as two neighbouring list entries, "unit" then "mm".
  ASSERT_EQ(store.AddGenerationParam("unit", "mm"), S_OK);
}

using Call = std::function<long(QORStoreCurrentCompInfo&)>;

TEST(StoreSetters, RefusedInputChangesNothingFlagsIncluded) {
  const struct {
    const char* what;
    // The generic lambdas in the rows all convert to this one signature, so different setters and
    // overloads can share a table and a loop.
    Call call;
  } refused[] = {
      {"empty part number", [](auto& s) { return s.SetCurrentPartNumber(""); }},
      {"empty link", [](auto& s) { return s.AddExternalLink(QORUnicodeString("")); }},
      {"empty list of links", [](auto& s) { return s.AddExternalLink(ListOf({})); }},
      {"empty parameter name", [](auto& s) { return s.AddGenerationParam("", "mm"); }},
      {"empty parameter value", [](auto& s) { return s.AddGenerationParam("unit", ""); }},
      {"both empty", [](auto& s) { return s.AddGenerationParam("", ""); }},
      {"empty list of parameters", [](auto& s) { return s.AddGenerationParam(ListOf({})); }},
      {"2 names, 3 values",
       [](auto& s) {
         // With at least one name, the two counts must match. The call is refused as a whole: not
         // even the pairs a/1 and b/2 that could be formed are appended.
         return s.AddGenerationParam(ListOf({"a", "b"}), ListOf({"1", "2", "3"}));
       }},
      {"2 names, 1 value",
       [](auto& s) {
         return s.AddGenerationParam(ListOf({"a", "b"}), ListOf({"1"}));
       }},
      {"1 name, no value", [](auto& s) { return s.AddGenerationParam(ListOf({"a"}), ListOf({})); }},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    // The fresh store shows that a refused call sets no bit and stores nothing; the filled one
    // below shows that it also leaves existing items alone.
    QORStoreCurrentCompInfo fresh;
    EXPECT_EQ(c.call(fresh), E_FAIL);
    // Compared with a newly built store, so the initial values need not be spelled out here.
    EXPECT_EQ(HeldBy(fresh), HeldBy(QORStoreCurrentCompInfo()));

    QORStoreCurrentCompInfo filled;
    Fill(filled);
    const Held before = HeldBy(filled);
    EXPECT_EQ(c.call(filled), E_FAIL);
    EXPECT_EQ(HeldBy(filled), before);
  }
}

TEST(StoreSetters, EachAcceptedCallSetsItsOwnBit) {
  const struct {
    const char* what;
    Call call;
    // The whole flag word expected, not a mask, so a stray second bit fails the test. Note which
    // empty inputs count as accepted: an empty path sets 1, and an empty list of names sets 4 in
    // the two-list form, with or without values, although the one-list form refuses an empty list.
    uint16_t bit;
  } accepted[] = {
      {"path", [](auto& s) { return s.SetCurrentPath("/a/b.prt"); }, 1},
      {"empty path", [](auto& s) { return s.SetCurrentPath(""); }, 1},
      {"link", [](auto& s) { return s.AddExternalLink(QORUnicodeString("l")); }, 2},
      {"list of links",
       [](auto& s) {
         return s.AddExternalLink(ListOf({"l", "m"}));
       },
       2},
      {"name and value", [](auto& s) { return s.AddGenerationParam("n", "v"); }, 4},
      {"list of parameters", [](auto& s) { return s.AddGenerationParam(ListOf({"n"})); }, 4},
      {"names and values",
       [](auto& s) { return s.AddGenerationParam(ListOf({"n"}), ListOf({"v"})); }, 4},
      {"no names, no values", [](auto& s) { return s.AddGenerationParam(ListOf({}), ListOf({})); },
       4},
      {"no names, some values",
       [](auto& s) { return s.AddGenerationParam(ListOf({}), ListOf({"v"})); }, 4},
      {"part number", [](auto& s) { return s.SetCurrentPartNumber("PN"); }, 8},
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.what);
    QORStoreCurrentCompInfo store;
    EXPECT_EQ(c.call(store), S_OK);
    EXPECT_EQ(Flags(store), c.bit);
    // Repeating the call must leave the word as it is. For a parameter, a bit that was added
    // instead of or-ed would give 8, and a toggled one 0.
    EXPECT_EQ(c.call(store), S_OK);
    EXPECT_EQ(Flags(store), c.bit);
  }
}

TEST(StoreSetters, AllFourBitsAndNoOther) {
  QORStoreCurrentCompInfo store;
  Fill(store);
  // Exactly 15, so any higher bit would fail too.
  EXPECT_EQ(Flags(store), 1 | 2 | 4 | 8);
}

TEST(StoreSetters, EmptyPathIsRecordedAndReadsBackEmpty) {
  QORStoreCurrentCompInfo store;
  ASSERT_EQ(store.SetCurrentPath("/first"), S_OK);
  ASSERT_EQ(store.SetCurrentPath(""), S_OK);
  // Starts non-empty, so a getter that returned S_OK without writing would fail the length check.
  QORUnicodeString path("stale");
  // Success here depends on the presence bit, not on the text having any length.
  EXPECT_EQ(store.GetCurrentPath(path), S_OK);
  EXPECT_EQ(path.GetLengthInChar(), 0);
}

TEST(StoreSetters, PathAndPartNumberAreReplacedNotAppended) {
  QORStoreCurrentCompInfo store;
  ASSERT_EQ(store.SetCurrentPath("/first.prt"), S_OK);
  ASSERT_EQ(store.SetCurrentPath("/second.prt"), S_OK);
  ASSERT_EQ(store.SetCurrentPartNumber("PN-1"), S_OK);
  ASSERT_EQ(store.SetCurrentPartNumber("PN-2"), S_OK);
  QORUnicodeString text;
  EXPECT_EQ(store.GetCurrentPath(text), S_OK);
  EXPECT_STREQ(text.ConvertToChar(), "/second.prt");
  // Reuses the text that still holds the path, so the getter has to overwrite it.
  EXPECT_EQ(store.GetCurrentPartNumber(text), S_OK);
  EXPECT_STREQ(text.ConvertToChar(), "PN-2");
}

TEST(StoreGetters, NewStoreReportsEachItemMissingAndEmptiesTheOutArgument) {
  QORStoreCurrentCompInfo store;
  // Both member pointers must have the same signature, or the loop's type cannot be deduced from
  // the braces.
  for (auto get :
       {&QORStoreCurrentCompInfo::GetCurrentPath, &QORStoreCurrentCompInfo::GetCurrentPartNumber}) {
    QORUnicodeString text("left over");
    EXPECT_EQ((store.*get)(text), E_FAIL);
    EXPECT_EQ(text.GetLengthInChar(), 0);
  }
  for (auto get :
       {&QORStoreCurrentCompInfo::GetExternalLink, &QORStoreCurrentCompInfo::GetGenerationParam}) {
    // Holds two entries beforehand, so the size check proves the failing getter emptied the list.
    QORListValQORUnicodeString list = ListOf({"left", "over"});
    EXPECT_EQ((store.*get)(list), E_FAIL);
    EXPECT_EQ(list.Size(), 0);
  }
}

TEST(StoreGetters, PresentItemsReplaceWhatTheOutArgumentHeld) {
  QORStoreCurrentCompInfo store;
  Fill(store);
  // If the getter appended, the result would be left, over, link-a instead of the single link.
  QORListValQORUnicodeString list = ListOf({"left", "over"});
  EXPECT_EQ(store.GetExternalLink(list), S_OK);
  EXPECT_EQ(TextsOf(list), (Texts{"link-a"}));
  // Filled again because the call above has replaced the contents.
  list = ListOf({"left", "over"});
  EXPECT_EQ(store.GetGenerationParam(list), S_OK);
  EXPECT_EQ(TextsOf(list), (Texts{"unit", "mm"}));
}

TEST(StoreGetters, ParametersFromTwoListsAlternateNameAndValue) {
  QORStoreCurrentCompInfo store;
  // Names and values are paired by index, A with X and B with Y, and stored pair by pair.
  ASSERT_EQ(store.AddGenerationParam(ListOf({"A", "B"}), ListOf({"X", "Y"})), S_OK);
  QORListValQORUnicodeString params;
  EXPECT_EQ(store.GetGenerationParam(params), S_OK);
  EXPECT_EQ(TextsOf(params), (Texts{"A", "X", "B", "Y"}));

  // Every form appends after what is there; repeats are kept.
  ASSERT_EQ(store.AddGenerationParam("A", "Z"), S_OK);
  // The one-list form takes entries already alternating: C is the name and W its value.
  ASSERT_EQ(store.AddGenerationParam(ListOf({"C", "W"})), S_OK);
  // The list still holds the four entries of the first read. Appending would give twelve, not
  // eight.
  EXPECT_EQ(store.GetGenerationParam(params), S_OK);
  EXPECT_EQ(TextsOf(params), (Texts{"A", "X", "B", "Y", "A", "Z", "C", "W"}));
}

TEST(StoreGetters, ParametersWithoutNamesReadBackAsAnEmptyList) {
  QORStoreCurrentCompInfo store;
  // The value has no name to pair with, so it is dropped, yet the call succeeds and sets the
  // parameter bit. The getter therefore reports success with nothing in the list.
  ASSERT_EQ(store.AddGenerationParam(ListOf({}), ListOf({"orphan"})), S_OK);
  QORListValQORUnicodeString params = ListOf({"left over"});
  EXPECT_EQ(store.GetGenerationParam(params), S_OK);
  EXPECT_EQ(params.Size(), 0);
}

TEST(StoreGetters, RepeatedLinksComeBackOnceButStayInTheStore) {
  QORStoreCurrentCompInfo store;
  ASSERT_EQ(store.AddExternalLink("a"), S_OK);
  ASSERT_EQ(store.AddExternalLink("b"), S_OK);
  ASSERT_EQ(store.AddExternalLink("a"), S_OK);
  ASSERT_EQ(store.AddExternalLink(ListOf({"c", "b"})), S_OK);

  // The second round shows that one read does not alter what the next one returns.
  for (int round = 0; round < 2; ++round) {
    QORListValQORUnicodeString links;
    EXPECT_EQ(store.GetExternalLink(links), S_OK);
    Texts got = TextsOf(links);
    // Sorted first, so the test does not depend on the order in which the getter returns the
    // links.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Texts{"a", "b", "c"}));
  }
  // The repeats are removed only from the returned list. The store keeps five entries in the order
  // they were added.
  EXPECT_EQ(HeldLinks(store), (Texts{"a", "b", "a", "c", "b"}));
}

TEST(StoreReset, ClearsEveryBitAndBothListsButKeepsTheTexts) {
  QORStoreCurrentCompInfo store;
  Fill(store);
  EXPECT_EQ(store.ResetInfo(), S_OK);

  QORUnicodeString text;
  QORListValQORUnicodeString list;
  EXPECT_EQ(store.GetCurrentPath(text), E_FAIL);
  EXPECT_EQ(store.GetCurrentPartNumber(text), E_FAIL);
  EXPECT_EQ(store.GetExternalLink(list), E_FAIL);
  EXPECT_EQ(store.GetGenerationParam(list), E_FAIL);
  // The bits are zero and both lists empty, but the two texts remain, hidden from the getters only
  // by their cleared bits.
  EXPECT_EQ(HeldBy(store), (Held{0, "/parts/bracket.prt", "PN-100", {}, {}}));

  // A copy made now carries the old texts with their bits clear.
  QORStoreCurrentCompInfo copy(store);
  EXPECT_EQ(HeldBy(copy), HeldBy(store));
  EXPECT_EQ(copy.GetCurrentPath(text), E_FAIL);
  EXPECT_EQ(copy.GetCurrentPartNumber(text), E_FAIL);

  // So does an assignment onto a store whose items were all present.
  QORStoreCurrentCompInfo assigned;
  Fill(assigned);
  // Gives the target two links where the source has none, so entries surviving the assignment
  // would show.
  ASSERT_EQ(assigned.AddExternalLink("link-b"), S_OK);
  assigned = store;
  EXPECT_EQ(HeldBy(assigned), HeldBy(store));
  EXPECT_EQ(assigned.GetExternalLink(list), E_FAIL);

  // Resetting twice is harmless.
  EXPECT_EQ(store.ResetInfo(), S_OK);
  EXPECT_EQ(Flags(store), 0);
}

TEST(StoreReset, ItemsSetAgainAreReadableAgain) {
  QORStoreCurrentCompInfo store;
  Fill(store);
  ASSERT_EQ(store.ResetInfo(), S_OK);
  ASSERT_EQ(store.SetCurrentPath("/parts/next.prt"), S_OK);
  ASSERT_EQ(store.AddExternalLink("link-z"), S_OK);

  QORUnicodeString text;
  QORListValQORUnicodeString list;
  EXPECT_EQ(store.GetCurrentPath(text), S_OK);
  EXPECT_STREQ(text.ConvertToChar(), "/parts/next.prt");
  EXPECT_EQ(store.GetExternalLink(list), S_OK);
  EXPECT_EQ(TextsOf(list), (Texts{"link-z"})) << "links from before the reset are gone";
  // PN-100 is still held from before the reset. Setting the path and a link brings back only their
  // own bits, so the part number stays missing.
  EXPECT_EQ(store.GetCurrentPartNumber(text), E_FAIL);
  EXPECT_EQ(store.GetGenerationParam(list), E_FAIL);
}

}  // namespace
