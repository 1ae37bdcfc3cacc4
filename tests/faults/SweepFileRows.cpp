// The sweep's rows for the members that read, write or copy files: the two readers, the
// writer, the copy and the shape-representation lookup.
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "HeapSweep.h"
#include "PrivateAccess.h"
#include "QORHostControl.h"
#include "QORMisc.h"
#include "QORVriIntServices.h"

// Lets RunGetAttributesAsList call the private function as Private<SweepAttributesAsList>::get().
// The pointer type given here has to match the function's declaration.
QORVRI_PRIVATE_STATIC(SweepAttributesAsList, QORMisc, GetAttributesAsList,
                      int (*)(const char*, QORRawCollPV&));
QORVRI_PRIVATE_STATIC(SweepCopyInternal, QORVriIntServices, CopyFileInternal,
                      long (*)(const QORUnicodeString&, const QORUnicodeString&));

namespace qorvri::test::sweep {
namespace {

// Put into the outputs before a call. A failure that does not clear them leaves them non-empty,
// and a success that only adds to them does not match the expected lists.
const char kStale[] = "stale text left in the output by the caller";
// Name and value belong together by position. The readers must give these pairs in this order, and
// RunCreateExtPropFile gives the same pairs to the writer.
const std::vector<std::string> kAttributeNames = {"material-of-the-housing",
                                                  "coating-of-the-housing"};
const std::vector<std::string> kAttributeValues = {"stainless steel 1.4301",
                                                   "powder coat RAL 7035 on both sides"};
const std::vector<std::string> kAxisNames = {"World coordinate system", "Flange of the housing"};
// The writer writes text: its lines end as the platform's text files do.
#if defined(_WIN32)
const char kEol[] = "\r\n";
#else
const char kEol[] = "\n";
#endif

std::string Text(const QORUnicodeString& s) { return s.ConvertToChar(); }

// Success needs both lists complete and in order. After a failure both must be empty, so that no
// half-read pairs reach the caller.
Outcome RunGetListOfAttributes() {
  QORListValQORUnicodeString names = ListOf({kStale});
  QORListValQORUnicodeString values = ListOf({kStale});
  const QORUnicodeString path(Files().attributes.c_str());
  const int status = Armed([&] { return QORMisc::GetListOfAttributes(path, names, values); });
  if (status == 0)
    return Judge(TextsOf(names) == kAttributeNames && TextsOf(values) == kAttributeValues, false,
                 "status 0 with the wrong pairs");
  // Memory for the path's string (1), for the stream (2: the file cannot be opened or
  // read), for a line copy or a pair (3).
  return Judge(false, status >= 1 && status <= 3 && names.Size() == 0 && values.Size() == 0,
               "status " + std::to_string(status) + " with names " + std::to_string(names.Size()) +
                   " and values " + std::to_string(values.Size()));
}

Outcome RunGetAttributesAsList() {
  QORRawCollPV lines;
  const int status = Armed(
      [&] { return Private<SweepAttributesAsList>::get()(Files().attributes.c_str(), lines); });
  const int count = lines.Size();
  // Starting from the count also guards the indexing below: with more than two lines whole is
  // false, and the two-entry vectors are not read past their end.
  bool whole = count == 2;
  for (int i = 1; i <= count; ++i) {
    const std::string line = static_cast<const char*>(lines[i]);
    if (whole) whole = line == kAttributeNames[i - 1] + "\t" + kAttributeValues[i - 1];
    // Done whether or not the line was right and whatever the status, since the caller owns the
    // lines. They are freed with free, unlike the axis records, which need delete[].
    std::free(lines[i]);
  }
  if (status == 0) return Judge(whole, false, "status 0 with the wrong lines");
  // The lines collected before a copy that failed stay for the caller to free.
  return Judge(false, status >= 1 && status <= 3, "status " + std::to_string(status));
}

// Serves both overloads of GetAxis; read hides which kind of path is passed.
template <class Read>
Outcome AxisRow(Read read) {
  // A value that no accepted result leaves in place: success must set 2 and failure 0.
  int count = 7;
  QORRawCollPV axes;
  QORListValQORUnicodeString names = ListOf({kStale});
  // Copied into a string, because a later setlocale call may overwrite the text its result points
  // to.
  const std::string localeBefore = std::setlocale(LC_NUMERIC, nullptr);
  const int status = Armed([&] { return read(count, axes, names); });
  const std::string localeAfter = std::setlocale(LC_NUMERIC, nullptr);
  bool records = count == 2 && axes.Size() == 2;
  for (int i = 1; i <= axes.Size(); ++i) {
    const double* r = static_cast<const double*>(axes[i]);
    // The first record must start with 0.0 and the second with 120.5, and both must hold 1.0 at
    // index 11. Once one record is wrong the rest are only freed.
    if (records) records = r[0] == (i == 1 ? 0.0 : 120.5) && r[11] == 1.0;
    delete[] r;
  }
  // Tested ahead of the status, so a read that failed halfway must have restored the locale too.
  if (localeAfter != localeBefore) return Wrong("the numeric locale changed");
  if (status == 0) {
    const auto got = TextsOf(names);
    // Axes without names are accepted with status 0, but a partial list of names, or one still
    // holding the stale text, is not.
    return Judge(records && (got == kAxisNames || got.empty()), false,
                 "status 0 with the wrong axes or names");
  }
  // Memory for the path's string (1), for the stream (2), for a record or a name (4).
  return Judge(false, (status == 1 || status == 2 || status == 4) && count == 0 && axes.Size() == 0,
               "status " + std::to_string(status) + " with count " + std::to_string(count));
}

Outcome RunGetAxisHostString() {
  const QORUnicodeString path(Files().axes.c_str());
  return AxisRow([&](int& count, QORRawCollPV& axes, QORListValQORUnicodeString& names) {
    return QORMisc::GetAxis(path, count, axes, &names);
  });
}

Outcome RunGetAxisNarrow() {
  const char* path = Files().axes.c_str();
  return AxisRow([&](int& count, QORRawCollPV& axes, QORListValQORUnicodeString& names) {
    return QORMisc::GetAxis(path, count, axes, &names);
  });
}

Outcome RunCreateExtPropFile() {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(Files().output) / "ExternalProperties.txt";
  std::error_code ec;
  // A file left by an earlier step would have the right content even if this call wrote nothing.
  // With ec given, a missing file raises no exception.
  fs::remove(file, ec);
  qorhost::control::SetTempDirectory(Files().output);
  const QORListValQORUnicodeString names = ListOf(kAttributeNames);
  const QORListValQORUnicodeString values = ListOf(kAttributeValues);
  QORUnicodeString path(kStale);
  const int status = Armed([&] { return QORMisc::CreateExtPropFile(names, values, path); });
  // Set back before the result is judged, so that none of the returns leaves the host with the
  // sweep's directory.
  qorhost::control::SetTempDirectory(std::nullopt);
  if (status == 0) {
    // The whole file is compared, line ends included: name, tab, value and line end for each pair,
    // with nothing before or after.
    const std::string wanted = kAttributeNames[0] + "\t" + kAttributeValues[0] + kEol +
                               kAttributeNames[1] + "\t" + kAttributeValues[1] + kEol;
    return Judge(Text(path) == file.string() && ReadFile(file.string()) == wanted, false,
                 "status 0 with the wrong path or content");
  }
  // The path must be emptied on failure, so the caller is not given the name of a file that may be
  // incomplete.
  return Judge(false, (status == 5 || status == 6) && Text(path).empty(),
               "status " + std::to_string(status) + " with path \"" + Text(path) + "\"");
}

template <class Copy>
Outcome CopyRow(Copy copy) {
  std::error_code ec;
  // Removes the copy of an earlier step, which would otherwise pass for the result of this one.
  std::filesystem::remove(Files().copyTarget, ec);
  const QORUnicodeString source(Files().copySource.c_str());
  const QORUnicodeString target(Files().copyTarget.c_str());
  const long hr = Armed([&] { return copy(source, target); });
  if (hr == S_OK)
    return Judge(ReadFile(Files().copyTarget) == ReadFile(Files().copySource), false,
                 "S_OK, but the target is not a copy");
  return Judge(false, hr < 0, "a result that is neither S_OK nor a failure");
}

Outcome RunCopyFileW() {
  return CopyRow([](const QORUnicodeString& source, const QORUnicodeString& target) {
    return QORVriIntServices::CopyFileW(source, target);
  });
}

Outcome RunCopyFileInternal() {
  return CopyRow([](const QORUnicodeString& source, const QORUnicodeString& target) {
    return Private<SweepCopyInternal>::get()(source, target);
  });
}

Outcome RunFindShapeRepPath() {
  // Two directories joined by a semicolon. The result is expected in the second, so a success
  // shows that the search went on past the first.
  QORUnicodeString order((Files().searchFirst + ";" + Files().searchSecond).c_str());
  const QORUnicodeString path("shape-representation-of-the-housing.model");
  QORUnicodeString found(kStale);
  const long hr = Armed([&] { return QORVriIntServices::FindShapeRepPath(path, found, &order); });
  const std::string got = Text(found);
  // Unlike in CopyRow, any success code is accepted. The found path must begin with the second
  // directory and contain the file's name; the separator between them is left open.
  if (hr >= 0)
    return Judge(got.find(Files().searchSecond) == 0 &&
                     got.find("shape-representation-of-the-housing.model") != std::string::npos,
                 false, "success with the wrong path \"" + got + "\"");
  return Judge(false, got.empty(), "a failure with the found path not empty");
}

}  // namespace

// Each entry pairs the text used in messages with the function that makes one step. The two
// GetAxis overloads have different texts so that they can be told apart.
std::vector<Row> TextFileRows() {
  return {
      {"QORMisc::GetListOfAttributes", RunGetListOfAttributes},
      {"QORMisc::GetAttributesAsList", RunGetAttributesAsList},
      {"QORMisc::GetAxis(host string)", RunGetAxisHostString},
      {"QORMisc::GetAxis(narrow)", RunGetAxisNarrow},
      {"QORMisc::CreateExtPropFile", RunCreateExtPropFile},
      {"QORVriIntServices::CopyFileW", RunCopyFileW},
      {"QORVriIntServices::CopyFileInternal", RunCopyFileInternal},
      {"QORVriIntServices::FindShapeRepPath", RunFindShapeRepPath},
  };
}

}  // namespace qorvri::test::sweep
