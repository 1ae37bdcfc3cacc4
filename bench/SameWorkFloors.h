// Reference rows over the host's own string and list types that do less than the
// contracts (the same-work floors are in ContractFloors.h), and the floor of
// CheckAndChangeDirDel.
#pragma once

#include "Floors.h"
#include "QORUnicodeString.h"

namespace qorvri::bench {

// The attributes lists built straight from the block, without the line copies of the
// contract's two-step read: a reference row, what those copies cost.
FloorResult ReadAttributesHostDirect(const char* path, QORListValQORUnicodeString& names,
                                     QORListValQORUnicodeString& values);

// The former axis floor, a reference row that does less than the contract (it reads
// "inf" as infinity and "+-5" as -5, accepts a blank after the twelfth number and long
// tokens, and has no name or locale switch). Axis systems as the library hands them back: both
// lists emptied first (the records they pointed to are the caller's and already released), a new
// double[12] per axis in the raw list and every name in the string list; numbers converted with
// std::from_chars straight from the line.
FloorResult ReadAxisHost(const char* path, QORRawCollPV& axes, QORListValQORUnicodeString& names);

// The former writer floor, a reference row that does less (a plain fopen, no checks of
// what it opens, no lock, no loop after a short write). The pairs of two host lists
// written as the writer writes them (one writev of name,
// tab, value and line feed a pair, straight to the file), with the host's trace tested
// twice a pair as the writer must; the trace is off.
bool WriteHostFloor(const char* path, const QORListValQORUnicodeString& names,
                    const QORListValQORUnicodeString& values);

// Every slash of the path turned into a backslash in one pass over its narrow form,
// and the result assigned back once.
void ReplaceSlashesFloor(QORUnicodeString& path);

}  // namespace qorvri::bench
