// Floors that do the library's work with the host's own string and list types: the
// same outputs, built the least costly way plain code knows. Against these, a ratio
// shows what the library's own code costs, whatever the host's strings cost.
#pragma once

#include <string>

#include "Floors.h"
#include "QORUnicodeString.h"

namespace qorvri::bench {

// Attributes as the library's contract builds them: every block line first kept as a
// malloc'ed copy in a raw list (the two-step read), then each copy split at its last
// tab into the two host string lists and freed.
FloorResult ReadAttributesHostCopies(const char* path, QORListValQORUnicodeString& names,
                                     QORListValQORUnicodeString& values);

// The same lists built straight from the block, without the line copies: the gap to
// the row above is what the contract's copies cost.
FloorResult ReadAttributesHostDirect(const char* path, QORListValQORUnicodeString& names,
                                     QORListValQORUnicodeString& values);

// Axis systems as the library hands them back: a new double[12] per axis in the raw
// list and every name in the string list; numbers converted with std::from_chars.
FloorResult ReadAxisHost(const char* path, QORRawCollPV& axes, QORListValQORUnicodeString& names);

// The pairs of two host lists written as the writer writes them, each line flushed,
// with the host's trace tested twice a pair as the writer must; the trace is off.
bool WriteHostFloor(const char* path, const QORListValQORUnicodeString& names,
                    const QORListValQORUnicodeString& values);

// Every slash of the path turned into a backslash in one pass over its narrow form,
// and the result assigned back once.
void ReplaceSlashesFloor(QORUnicodeString& path);

}  // namespace qorvri::bench
