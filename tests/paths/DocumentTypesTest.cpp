// Document types of extensions and paths, and the three extension lists.
#include <gtest/gtest.h>

#include "HostTest.h"
#include "PrivateAccess.h"
#include "QORVriIntServices.h"

// Checks how a document type is derived from an extension or from a whole path, and which position
// an extension gets in the part, assembly and STEP lists. The three tests walk tables of cases.
// The two that fill a string start it as "old", so a case that expects "" also shows that the
// earlier content is overwritten. The mapping from an extension is private, so the tag declared
// here lets the test fetch it as a plain function pointer.
QORVRI_PRIVATE_STATIC(DocTypeFromExtension, QORVriIntServices, GetDocTypeFromExtension,
                      void (*)(const QORUnicodeString&, QORUnicodeString&));

namespace {

struct TypeCase {
  const char* input;
  const char* docType;
};

using DocumentTypes = qorvri::test::HostTest;

// An extension wins over a reserved name: "_gbf.prt" gives "prt". A dot or a reserved name in the
// directory part does not count, so "C:\dir.dxf\_gbf" gives "gbf" and "C:\_gbf\notes" gives "".
TEST_F(DocumentTypes, FromPathMapsTheExtensionOrTheReservedNames) {
  const TypeCase cases[] = {
      {"model.ZKTB", "QORExact"},
      {"C:\\data\\drawing.dxf", "dxf3d"},
      {"data/part.prt", "prt"},
      {"part.prt.3", "prt"},
      // Exact, case-sensitive: no mapping for other spellings.
      {"part.DXF", "DXF"},
      {"model.zktb", "zktb"},
      // Without extension only the file name counts.
      {"C:\\data\\_gbf", "gbf"},
      {"data/_gbf", "gbf"},
      {"C:\\data\\_ps", "_ps"},
      {"C:\\dir.dxf\\_gbf", "gbf"},
      {"C:\\data\\notes", ""},
      {"C:\\data\\_GBF", ""},
      {"C:\\_gbf\\notes", ""},
      {"_gbf.prt", "prt"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    QORUnicodeString docType("old");
    QORVriIntServices::GetDocTypeFromPath(c.input, docType);
    EXPECT_STREQ(docType.ConvertToChar(), c.docType);
  }
}

TEST_F(DocumentTypes, FromExtensionMapsTwoAndGivesTheRestBack) {
  const TypeCase cases[] = {
      {"ZKTB", "QORExact"}, {"dxf", "dxf3d"}, {"", ""},       {"DXF", "DXF"},
      {"ZKTB ", "ZKTB "},   {".dxf", ".dxf"}, {"prt", "prt"},
  };
  const auto fromExtension = qorvri::test::Private<DocTypeFromExtension>::get();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    QORUnicodeString docType("old");
    fromExtension(c.input, docType);
    EXPECT_STREQ(docType.ConvertToChar(), c.docType);
  }
  // The extension and the type may be the same string.
  QORUnicodeString same("dxf");
  // Input and output are one object here. A mapping that cleared or wrote the output before it had
  // finished reading the input would lose "dxf".
  fromExtension(same, same);
  EXPECT_STREQ(same.ConvertToChar(), "dxf3d");
}

// The tests are static members, so their addresses fit an ordinary function pointer and one table
// can serve all three lists.
struct ListCase {
  int (*test)(const QORUnicodeString&);
  const char* list;
  const char* extension;
  int position;
};

// Positions count from 1, and 0 means not in the list. The spellings are compared whole: "prt" and
// "PRT" are entries 1 and 3 of the part list, yet "Prt" gives 0.
TEST_F(DocumentTypes, ExtensionTestsGiveThePositionInTheirList) {
  const auto part = &QORVriIntServices::IsProEPartExtension;
  const auto assembly = &QORVriIntServices::IsProEAssemblyExtension;
  const auto step = &QORVriIntServices::IsStepExtension;
  const ListCase cases[] = {
      {part, "part", "prt", 1},
      {part, "part", "prt*", 2},
      {part, "part", "PRT", 3},
      {part, "part", "PRT*", 4},
      {part, "part", "Prt", 0},
      {part, "part", "prt.1", 0},
      // An asterisk is an ordinary character, not a pattern.
      {part, "part", "prtx", 0},
      {part, "part", "prt1", 0},
      {part, "part", "PRTX", 0},
      {part, "part", "prtt", 0},
      {part, "part", ".prt", 0},
      {part, "part", "asm", 0},
      {part, "part", "", 0},
      {assembly, "assembly", "asm", 1},
      {assembly, "assembly", "asm*", 2},
      {assembly, "assembly", "ASM", 3},
      {assembly, "assembly", "ASM*", 4},
      {assembly, "assembly", "asmA", 0},
      {assembly, "assembly", "Asm", 0},
      {assembly, "assembly", "prt", 0},
      {step, "step", "stp", 1},
      {step, "step", "STP", 2},
      {step, "step", "step", 3},
      {step, "step", "STEP", 4},
      {step, "step", "stpZ", 5},
      {step, "step", "Step", 0},
      {step, "step", "STPZ", 0},
      {step, "step", "stpz", 0},
      {step, "step", ".step", 0},
      {step, "step", "stp*", 0},
      {step, "step", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " list, extension \"" + c.extension + "\"");
    EXPECT_EQ(c.test(c.extension), c.position);
  }
}

}  // namespace
