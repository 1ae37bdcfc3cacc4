// The sweep's rows for the current component information store: after a failure the
// store holds exactly what it held before, and a getter's out-argument is empty.
#include <optional>

#include "HeapSweep.h"
#include "QORHostControl.h"
#include "QORStoreCurrentCompInfo.h"

namespace qorvri::test::sweep {
namespace {

// Every text is longer than a small-string buffer, so that each copy allocates.
const char kPath[] = "/projects/assembly/components/housing-left.prt";
// The Other texts differ from those Fill stores, so a replaced value can never pass for an
// unchanged one.
const char kOtherPath[] = "/projects/assembly/components/housing-right.prt";
const char kNumber[] = "PN-000123-HOUSING-LEFT";
const char kOtherNumber[] = "PN-000124-HOUSING-RIGHT";
// Fill adds this link twice, which lets the expected lists show that the store keeps a repeated
// link only once.
const char kLinkA[] = "/projects/library/fasteners/bolt-m8x40.prt";
const char kLinkB[] = "/projects/library/fasteners/washer-m8.prt";
const char kName[] = "generation.tolerance.linear";
const char kValue[] = "0.0125 millimetres per side";
// Getters start with this text in their out-argument, so one that fails without clearing it is
// caught.
const char kStale[] = "stale text left in the output by the caller";

// What the getters report, read without the fault armed.
struct View {
  // These hold the getters' result codes, kept beside the texts so that E_FAIL with nothing stored
  // differs from S_OK with an empty text.
  long path = 0, number = 0, links = 0, params = 0;
  std::string pathText, numberText;
  std::vector<std::string> linkItems, paramItems;
  // Each before-and-after check rests on this comparison, list order included. A field added to
  // View must be added here too, or changes to it go unnoticed.
  bool operator==(const View& o) const {
    return path == o.path && number == o.number && links == o.links && params == o.params &&
           pathText == o.pathText && numberText == o.numberText && linkItems == o.linkItems &&
           paramItems == o.paramItems;
  }
};

// One text and one list serve two getters each, so a getter that left its out-argument alone would
// show the previous getter's value in the view.
View ViewOf(QORStoreCurrentCompInfo& store) {
  View v;
  QORUnicodeString text;
  QORListValQORUnicodeString list;
  v.path = store.GetCurrentPath(text);
  v.pathText = text.ConvertToChar();
  v.number = store.GetCurrentPartNumber(text);
  v.numberText = text.ConvertToChar();
  v.links = store.GetExternalLink(list);
  v.linkItems = TextsOf(list);
  v.params = store.GetGenerationParam(list);
  v.paramItems = TextsOf(list);
  return v;
}

// The filled state reads back as links A, B and parameters name, value: three links go in, but the
// second A is dropped.
void Fill(QORStoreCurrentCompInfo& store) {
  store.SetCurrentPath(kPath);
  store.SetCurrentPartNumber(kNumber);
  store.AddExternalLink(kLinkA);
  store.AddExternalLink(kLinkA);
  store.AddExternalLink(kLinkB);
  store.AddGenerationParam(kName, kValue);
}

// Every part differs from what Fill stores: the links are B alone instead of A, B, and the
// parameter pair is swapped. An assignment that stops halfway therefore matches neither store.
void FillOther(QORStoreCurrentCompInfo& store) {
  store.SetCurrentPath(kOtherPath);
  store.SetCurrentPartNumber(kOtherNumber);
  store.AddExternalLink(kLinkB);
  store.AddGenerationParam(kValue, kName);
}

// On an empty store each getter answers E_FAIL and leaves its output empty. E_FAIL from a getter
// thus also means that nothing is stored, not only that memory ran out.
View EmptyView() {
  View v;
  v.path = v.number = v.links = v.params = E_FAIL;
  return v;
}

// A setter or adder on a filled store: S_OK with the expected change, or E_FAIL with the
// store as it was.
template <class Change, class Expect>
Outcome ChangeRow(Change change, Expect expect) {
  // The store is made and filled outside Armed, so that only the change itself can meet the fault.
  QORStoreCurrentCompInfo store;
  Fill(store);
  const View before = ViewOf(store);
  // The expectation starts as a copy of the state before, so the callback states only the
  // difference and every other field is still checked for being unchanged.
  View expected = before;
  expect(expected);
  const long hr = Armed([&] { return change(store); });
  const View after = ViewOf(store);
  if (hr == S_OK)
    return after == expected ? Succeeded() : Wrong("S_OK, but the store does not hold the change");
  // A change that was partly made before the failure must have been undone, down to the order of
  // the list entries.
  if (hr == E_FAIL) return after == before ? Failed() : Wrong("E_FAIL, but the store changed");
  return Wrong("a result other than S_OK and E_FAIL");
}

// Runs a text getter on a filled store. As the value is present, E_FAIL here can only be the
// failure form, and the stale text must then be gone.
template <class Get>
Outcome TextGetterRow(Get get, const char* expected) {
  QORStoreCurrentCompInfo store;
  Fill(store);
  QORUnicodeString out(kStale);
  const long hr = Armed([&] { return get(store, out); });
  const std::string text = out.ConvertToChar();
  if (hr == S_OK) return Judge(text == expected, false, "S_OK with the wrong text");
  if (hr == E_FAIL) return Judge(false, text.empty(), "E_FAIL with the out-argument not empty");
  return Wrong("a result other than S_OK and E_FAIL");
}

// The list form of the same check: the entries must match in number and order, or be gone after
// E_FAIL.
template <class Get>
Outcome ListGetterRow(Get get, const std::vector<std::string>& expected) {
  QORStoreCurrentCompInfo store;
  Fill(store);
  // Two entries are there beforehand, so a getter that appends instead of replacing is noticed:
  // two expected links would come back as four entries.
  QORListValQORUnicodeString out = ListOf({kStale, kStale});
  const long hr = Armed([&] { return get(store, out); });
  const std::vector<std::string> items = TextsOf(out);
  if (hr == S_OK) return Judge(items == expected, false, "S_OK with the wrong entries");
  if (hr == E_FAIL) return Judge(false, items.empty(), "E_FAIL with the out-argument not empty");
  return Wrong("a result other than S_OK and E_FAIL");
}

// Reads the protected instance pointer without touching it.
struct StorePeek : QORStoreCurrentCompInfo {
  // Deriving gives access to the protected static. Asking GetInstance instead would create an
  // instance when there is none and so spoil the check for null.
  static QORStoreCurrentCompInfo* Unique() { return _unique; }
};

// Needs a process without an instance and must leave it so, because the next run of this row
// begins with the same check for null.
Outcome RunGetInstance() {
  if (StorePeek::Unique() != nullptr) return Wrong("an instance is left from before");
  QORStoreCurrentCompInfo* store = Armed([] { return QORStoreCurrentCompInfo::GetInstance(); });
  if (store == nullptr)
    return Judge(false, StorePeek::Unique() == nullptr, "null, but an instance is kept");
  // From here on a wrong finding is only recorded, not returned, since the reference must still be
  // released below. If several checks fail, the last one is reported.
  Outcome outcome = Succeeded();
  if (StorePeek::Unique() != store) outcome = Wrong("not the process-wide instance");
  // The one reference is the caller's own, which is why a single Release must end the instance.
  if (store->GetRefCount() != 1) outcome = Wrong("a new instance holds more than one reference");
  if (!(ViewOf(*store) == EmptyView())) outcome = Wrong("a new instance is not empty");
  // The store must not be used after this call; the check that follows reads only the static
  // pointer.
  store->Release();
  if (StorePeek::Unique() != nullptr) outcome = Wrong("the instance outlives its last reference");
  return outcome;
}

// The optional provides the storage, so emplace builds the store in place under the fault and it
// can still be read afterwards. There is no failure form: a new store must be empty even when the
// fault strikes.
Outcome RunConstructor() {
  std::optional<QORStoreCurrentCompInfo> store;
  Armed([&] { store.emplace(); });
  return Judge(ViewOf(*store) == EmptyView(), false, "a new store is not empty");
}

// A constructor has no result code, so the copy's content tells the outcome: whole is success,
// empty is failure, and anything between is wrong. The source must be unchanged in either case.
Outcome RunCopyConstructor() {
  QORStoreCurrentCompInfo source;
  Fill(source);
  const View original = ViewOf(source);
  std::optional<QORStoreCurrentCompInfo> copy;
  Armed([&] { copy.emplace(source); });
  if (!(ViewOf(source) == original)) return Wrong("the source changed");
  const View made = ViewOf(*copy);
  return Judge(made == original, made == EmptyView(), "a copy that is neither whole nor empty");
}

// The store is filled first so that the destructor has texts and lists to give up. Nothing is left
// to inspect afterwards, so returning from reset at all is the success.
Outcome RunDestructor() {
  std::optional<QORStoreCurrentCompInfo> store;
  store.emplace();
  Fill(*store);
  Armed([&] { store.reset(); });
  return Succeeded();
}

// Both stores are filled, and differently, so the target's content alone shows whether the
// assignment took place. It must be all or nothing, and the returned reference must be the target
// even on failure.
Outcome RunAssignment() {
  QORStoreCurrentCompInfo target;
  Fill(target);
  QORStoreCurrentCompInfo source;
  FillOther(source);
  const View before = ViewOf(target);
  const View wanted = ViewOf(source);
  QORStoreCurrentCompInfo* result = Armed([&] { return &(target = source); });
  if (result != &target) return Wrong("the assignment does not return the object itself");
  const View after = ViewOf(target);
  return Judge(after == wanted, after == before, "an assignment that is neither whole nor none");
}

// Null is the expected answer with or without a fault, so it counts as success and there is no
// failure form.
Outcome RunCreateItself() {
  QORBaseUnknown* made = Armed([] { return QORStoreCurrentCompInfo::CreateItself(); });
  return Judge(made == nullptr, false, "CreateItself made an object");
}

const char kClassName[] = "QORStoreCurrentCompInfo";

Outcome RunClassName() {
  const std::string name = Armed([] { return QORStoreCurrentCompInfo::ClassName(); });
  return Judge(name == kClassName, name.empty(), "neither the class name nor \"\"");
}

Outcome RunIsA() {
  QORStoreCurrentCompInfo store;
  const std::string name = Armed([&] { return store.IsA(); });
  return Judge(name == kClassName, name.empty(), "neither the class name nor \"\"");
}

// A null meta class is the failure form. One that is returned must carry the class name.
Outcome CheckMeta(QORMetaClass* meta) {
  if (meta == nullptr) return Failed();
  return Judge(std::string(meta->GetName()) == kClassName, false, "the wrong meta class");
}

Outcome RunMetaObject() {
  return CheckMeta(Armed([] { return QORStoreCurrentCompInfo::MetaObject(); }));
}

Outcome RunGetMetaObject() {
  QORStoreCurrentCompInfo store;
  return CheckMeta(Armed([&] { return store.GetMetaObject(); }));
}

// The identifier comes back by value, so the null one is the only sign of failure. It is excluded
// from success, even if the meta class itself carried it.
Outcome RunClassId() {
  const GUID id = Armed([] { return QORStoreCurrentCompInfo::ClassId(); });
  QORMetaClass* meta = qorhost::control::FindMetaClass(kClassName);
  const GUID none{};
  if (meta != nullptr && IsEqualGUID(id, meta->GetClassId()) && !IsEqualGUID(id, none))
    return Succeeded();
  return Judge(false, IsEqualGUID(id, none),
               "neither the meta class's identifier nor the null one");
}

// Zero, the answer for an unrelated class, doubles as the failure form. The two conditions cover
// every int, so no third outcome can arise.
Outcome RunIsAKindOf() {
  QORStoreCurrentCompInfo store;
  const int kind = Armed([&] { return store.IsAKindOf("QORBaseUnknown"); });
  return Judge(kind != 0, kind == 0, "");
}

// The arguments are made before the counted call: their allocations are the caller's.
Outcome RunSetCurrentPath() {
  // Only the text changes in the expectation: Fill has already set a path, so the getter's result
  // code stays the same.
  const QORUnicodeString path(kOtherPath);
  return ChangeRow([&](QORStoreCurrentCompInfo& s) { return s.SetCurrentPath(path); },
                   [](View& v) { v.pathText = kOtherPath; });
}

Outcome RunSetCurrentPartNumber() {
  const QORUnicodeString number(kOtherNumber);
  return ChangeRow([&](QORStoreCurrentCompInfo& s) { return s.SetCurrentPartNumber(number); },
                   [](View& v) { v.numberText = kOtherNumber; });
}

Outcome RunAddExternalLink() {
  const QORUnicodeString link(kOtherPath);
  return ChangeRow([&](QORStoreCurrentCompInfo& s) { return s.AddExternalLink(link); },
                   [](View& v) { v.linkItems.push_back(kOtherPath); });
}

// The middle link is already in the store, so links A, B become A, B and the two new ones. Its
// place in the middle shows that skipping a duplicate does not end the loop, and a fault after the
// first new link must take that one back.
Outcome RunAddExternalLinks() {
  const QORListValQORUnicodeString links = ListOf({kOtherPath, kLinkA, kOtherNumber});
  return ChangeRow([&](QORStoreCurrentCompInfo& s) { return s.AddExternalLink(links); },
                   [](View& v) {
                     v.linkItems.push_back(kOtherPath);
                     v.linkItems.push_back(kOtherNumber);
                   });
}

// A pair is kept as two neighbouring entries, name then value, so a fault between them must not
// leave a name without its value.
Outcome RunAddGenerationParamPair() {
  const QORUnicodeString name(kOtherNumber);
  const QORUnicodeString value(kOtherPath);
  return ChangeRow([&](QORStoreCurrentCompInfo& s) { return s.AddGenerationParam(name, value); },
                   [](View& v) {
                     v.paramItems.push_back(kOtherNumber);
                     v.paramItems.push_back(kOtherPath);
                   });
}

// Unlike links, parameters are not checked for duplicates: the last pair is already stored and is
// still appended, so two entries become six.
Outcome RunAddGenerationParamList() {
  const QORListValQORUnicodeString params = ListOf({kOtherNumber, kOtherPath, kName, kValue});
  return ChangeRow([&](QORStoreCurrentCompInfo& s) { return s.AddGenerationParam(params); },
                   [](View& v) {
                     for (const char* item : {kOtherNumber, kOtherPath, kName, kValue})
                       v.paramItems.push_back(item);
                   });
}

// The two lists are interleaved by position: names n1, n2 and values v1, v2 are appended as n1,
// v1, n2, v2.
Outcome RunAddGenerationParamLists() {
  const QORListValQORUnicodeString names = ListOf({kOtherNumber, kName});
  const QORListValQORUnicodeString values = ListOf({kOtherPath, kValue});
  return ChangeRow([&](QORStoreCurrentCompInfo& s) { return s.AddGenerationParam(names, values); },
                   [](View& v) {
                     for (const char* item : {kOtherNumber, kOtherPath, kName, kValue})
                       v.paramItems.push_back(item);
                   });
}

// After a reset the result codes change as well as the contents, so the whole view is replaced by
// the empty one.
Outcome RunResetInfo() {
  return ChangeRow([](QORStoreCurrentCompInfo& s) { return s.ResetInfo(); },
                   [](View& v) { v = EmptyView(); });
}

Outcome RunGetCurrentPath() {
  return TextGetterRow(
      [](QORStoreCurrentCompInfo& s, QORUnicodeString& out) { return s.GetCurrentPath(out); },
      kPath);
}

Outcome RunGetCurrentPartNumber() {
  return TextGetterRow(
      [](QORStoreCurrentCompInfo& s, QORUnicodeString& out) { return s.GetCurrentPartNumber(out); },
      kNumber);
}

// Fill added A, A, B; the repeated A must not come back.
Outcome RunGetExternalLink() {
  return ListGetterRow([](QORStoreCurrentCompInfo& s,
                          QORListValQORUnicodeString& out) { return s.GetExternalLink(out); },
                       {kLinkA, kLinkB});
}

Outcome RunGetGenerationParam() {
  return ListGetterRow([](QORStoreCurrentCompInfo& s,
                          QORListValQORUnicodeString& out) { return s.GetGenerationParam(out); },
                       {kName, kValue});
}

}  // namespace

// The labels name the arguments where a method is overloaded. The functions above are local to
// this source, so a new one is swept only once it is listed here.
std::vector<Row> StoreRows() {
  return {
      {"QORStoreCurrentCompInfo::QORStoreCurrentCompInfo(default)", RunConstructor},
      {"QORStoreCurrentCompInfo::QORStoreCurrentCompInfo(copy)", RunCopyConstructor},
      {"QORStoreCurrentCompInfo::~QORStoreCurrentCompInfo", RunDestructor},
      {"QORStoreCurrentCompInfo::operator=", RunAssignment},
      {"QORStoreCurrentCompInfo::GetInstance", RunGetInstance},
      {"QORStoreCurrentCompInfo::CreateItself", RunCreateItself},
      {"QORStoreCurrentCompInfo::ClassId", RunClassId},
      {"QORStoreCurrentCompInfo::ClassName", RunClassName},
      {"QORStoreCurrentCompInfo::MetaObject", RunMetaObject},
      {"QORStoreCurrentCompInfo::GetMetaObject", RunGetMetaObject},
      {"QORStoreCurrentCompInfo::IsA", RunIsA},
      {"QORStoreCurrentCompInfo::IsAKindOf", RunIsAKindOf},
      {"QORStoreCurrentCompInfo::SetCurrentPath", RunSetCurrentPath},
      {"QORStoreCurrentCompInfo::GetCurrentPath", RunGetCurrentPath},
      {"QORStoreCurrentCompInfo::SetCurrentPartNumber", RunSetCurrentPartNumber},
      {"QORStoreCurrentCompInfo::GetCurrentPartNumber", RunGetCurrentPartNumber},
      {"QORStoreCurrentCompInfo::AddExternalLink(link)", RunAddExternalLink},
      {"QORStoreCurrentCompInfo::AddExternalLink(links)", RunAddExternalLinks},
      {"QORStoreCurrentCompInfo::GetExternalLink", RunGetExternalLink},
      {"QORStoreCurrentCompInfo::AddGenerationParam(name, value)", RunAddGenerationParamPair},
      {"QORStoreCurrentCompInfo::AddGenerationParam(params)", RunAddGenerationParamList},
      {"QORStoreCurrentCompInfo::AddGenerationParam(names, values)", RunAddGenerationParamLists},
      {"QORStoreCurrentCompInfo::GetGenerationParam", RunGetGenerationParam},
      {"QORStoreCurrentCompInfo::ResetInfo", RunResetInfo},
  };
}

}  // namespace qorvri::test::sweep
