// The body of the two axis fuzz targets, which differ by the state their process's
// name switch is in: file bytes to both GetAxis overloads, with and without a names
// list, checked against the format where it fixes the outcome and against general
// invariants everywhere.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AxisModel.h"
#include "FuzzSupport.h"
#include "QORMisc.h"

namespace qorvri::fuzz {

struct AxisCall {
  int status = -1;
  int count = -1;
  std::vector<std::vector<double>> records;
  std::vector<std::string> names;
};

// One call, with the outputs holding stale entries beforehand; the records are
// released with the array release they were allocated with.
inline AxisCall CallGetAxis(const std::string& path, bool narrow, bool withNames) {
  AxisCall call;
  QORRawCollPV axes;
  static double staleRecord[12];
  axes.Append(staleRecord);
  QORListValQORUnicodeString names;
  names.Append(QORUnicodeString("stale"));
  int count = 99;
  const LocaleWatch locale;
  call.status = narrow ? QORMisc::GetAxis(path.c_str(), count, axes, withNames ? &names : nullptr)
                       : QORMisc::GetAxis(QORUnicodeString(path.c_str()), count, axes,
                                          withNames ? &names : nullptr);
  locale.Verify();
  call.count = count;
  FUZZ_CHECK(count == axes.Size());
  for (int i = 1; i <= axes.Size(); ++i) {
    double* record = static_cast<double*>(axes[i]);
    FUZZ_CHECK(record != nullptr && record != staleRecord);
    call.records.emplace_back(record, record + 12);
    delete[] record;
  }
  if (withNames) {
    for (int i = 1; i <= names.Size(); ++i) call.names.emplace_back(names[i].ConvertToChar());
  } else {
    // A list not given is not touched.
    FUZZ_CHECK(names.Size() == 1 && names[1] == "stale");
  }
  return call;
}

inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline void CheckAxisInput(const uint8_t* data, size_t size, bool namesOn) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string& path = WriteScratch(data, size);
  const AxisCall withNames = CallGetAxis(path, true, true);
  const AxisCall without = CallGetAxis(path, false, false);

  for (const AxisCall* c : {&withNames, &without}) {
    FUZZ_CHECK(c->status == 0 || c->status == 2 || c->status == 3);
    if (c->status != 0) FUZZ_CHECK(c->count == 0);
  }
  if (!namesOn) FUZZ_CHECK(withNames.names.empty());
  if (withNames.status == 2) FUZZ_CHECK(withNames.names.empty());
  // The names list changes nothing about the axes.
  FUZZ_CHECK(withNames.status == without.status);
  FUZZ_CHECK(withNames.count == without.count);
  for (size_t i = 0; i < withNames.records.size(); ++i)
    for (int k = 0; k < 12; ++k)
      FUZZ_CHECK(SameBits(withNames.records[i][k], without.records[i][k]) ||
                 (withNames.records[i][k] != withNames.records[i][k]));

  if (!AxisInDomain(bytes)) return;
  int mode = namesOn ? 1 : 0;
  const AxisExpected e = AxisModel(bytes, mode, true);
  FUZZ_CHECK(withNames.status == e.status);
  FUZZ_CHECK(withNames.records.size() == e.records.size());
  FUZZ_CHECK(withNames.names == e.names);
  for (size_t i = 0; i < e.records.size(); ++i)
    for (int k = 0; k < 12; ++k)
      if (e.records[i].converted[k])
        FUZZ_CHECK(SameBits(withNames.records[i][k], e.records[i].values[k]));
}

// Decides the process's name switch with a first file: a name line before any end
// marker turns it on, an axis closed before any name line turns it off.
inline void DecideNameSwitch(bool on) {
  const std::string primer =
      on ? "name\tprimer\n" : "**axis\n1 0 0 0 1 0 0 0 1 0 0 0\n**endaxis\nname\tignored\n";
  const std::string& path =
      WriteScratch(reinterpret_cast<const uint8_t*>(primer.data()), primer.size());
  const AxisCall call = CallGetAxis(path, true, true);
  FUZZ_CHECK(call.status == 0);
  FUZZ_CHECK(call.count == (on ? 0 : 1));
  FUZZ_CHECK(call.names == (on ? std::vector<std::string>{"primer"} : std::vector<std::string>{}));
}

}  // namespace qorvri::fuzz
