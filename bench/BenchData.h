// The folder the benchmarks read and write: QORVRI_BENCH_DATA when the driver has
// written the inputs there, otherwise a temporary folder generated on first use and
// removed when the program ends.
#pragma once

#include <string>

namespace qorvri::bench {

// The data folder; empty when the inputs could not be written.
const std::string& DataDir();

// Removes the folder if this process generated it.
void RemoveGeneratedDataDir();

}  // namespace qorvri::bench
