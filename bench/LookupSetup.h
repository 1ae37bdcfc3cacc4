// What the lookup cases need, built once per process: Google Benchmark calls a case
// several times while it settles on an iteration count, and a table of 1,000,000 keys
// takes seconds to build.
#pragma once

#include <string>
#include <vector>

#include "ContractFloors.h"
#include "Floors.h"
#include "QORUnicodeString.h"

namespace qorvri::bench {

// The floor table of the standard correspondence file of `keys` entries; null when it
// cannot be read whole.
const CorrespondenceFloor* FloorTable(int keys);
const LookupFloor& RawFloorTable(int keys);
// The lookup queries of LookupQueries(keys, distinct), narrow and as host strings.
const std::vector<std::string>& NarrowQueries(int keys, int distinct);
const std::vector<QORUnicodeString>& HostQueries(int keys, int distinct);

}  // namespace qorvri::bench
