// Locking and unlocking documents: configuration, protection states, failures of the
// host's protection interface, and that the interface is always let go.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "HostTest.h"
#include "InterfaceHolder.h"
#include "Journal.h"
#include "QORHostControl.h"
#include "QORObjectModeler.h"
#include "QORVriIntServices.h"

namespace {

namespace control = qorhost::control;
using qorvri::test::CallsOf;

// The cast through int32_t keeps the sign where long has 64 bits: 0x80040201 becomes -2147220991.
// Cast straight to long it would be 2147746305 there, a positive number that no longer reads as a
// failure or equals a sign-extended result.
constexpr long kCustomFailure = static_cast<long>(static_cast<int32_t>(0x80040201));
constexpr long kDenied = static_cast<long>(static_cast<int32_t>(0x80070005));

enum class Op { Lock, Unlock };

// One row: the configuration and starting state, what the host is told to answer, and what must
// follow. The names become test names, so they must be unique and hold only letters, digits and
// underscores.
struct ProtectionCase {
  const char* name;
  Op op;
  bool settingsPresent;
  int translatorMode;
  short lockFlag;
  // State before the call. Lock takes 1 as protected and the other values tried (0, 5, -1) as
  // unprotected; Unlock takes 0 as unprotected and 1 or 7 as protected.
  int32_t protection;
  // In order, the results of asking for the interface, of querying the state and of the setter. An
  // empty {} lets all three succeed.
  control::ProtectionResults results;
  long expected;
  bool asksDocument;  // the protection interface is asked for
  // A setter call that fails still counts, so LockSetterFails has 1 here.
  int setterValue;    // -1: no setter call
  // Differs from setterValue when the setter fails, as the state then stays what it was.
  int32_t finalState;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProtectionCase; without it a failure prints the row's raw bytes.
void PrintTo(const ProtectionCase& c, std::ostream* os) { *os << c.name; }

// Odd success codes show whose result comes back: LockUnprotectedSets1 starts at 0, the setter
// answers 7, and Lock must return 7, not S_OK. Likewise S_FALSE from the query must come through
// when the document is already in the wanted state.
const ProtectionCase kCases[] = {
    // Lock: configuration first.
    {"LockInTranslatorModeEvenWithFlagZero", Op::Lock, true, 1, 0, 0, {}, S_OK, false, -1, 0},
    {"LockInTranslatorModeWithFlagSet", Op::Lock, true, 1, 1, 0, {}, S_OK, false, -1, 0},
    {"LockWithoutSettingsFlagDecides", Op::Lock, false, 1, 1, 0, {}, S_OK, true, 1, 1},
    {"LockWithoutSettingsFlagZero", Op::Lock, false, 0, 0, 0, {}, S_FALSE, false, -1, 0},
    {"LockFlagZeroForbids", Op::Lock, true, 0, 0, 0, {}, S_FALSE, false, -1, 0},
    // Lock: protection states.
    {"LockUnprotectedSets1", Op::Lock, true, 0, 1, 0, {0, 0, 7}, 7, true, 1, 1},
    {"LockProtectedGivesQueryResult",
     Op::Lock,
     true,
     0,
     1,
     1,
     {0, S_FALSE, 0},
     S_FALSE,
     true,
     -1,
     1},
    {"LockOtherStateIsUnprotected", Op::Lock, true, 0, 1, 5, {}, S_OK, true, 1, 1},
    {"LockNegativeStateIsUnprotected", Op::Lock, true, 0, 1, -1, {}, S_OK, true, 1, 1},
    // Lock: host failures pass through.
    {"LockNoProtectionInterface",
     Op::Lock,
     true,
     0,
     1,
     0,
     {E_NOINTERFACE, 0, 0},
     E_NOINTERFACE,
     true,
     -1,
     0},
    {"LockQueryFails",
     Op::Lock,
     true,
     0,
     1,
     0,
     {0, kCustomFailure, 0},
     kCustomFailure,
     true,
     -1,
     0},
    {"LockSetterFails", Op::Lock, true, 0, 1, 0, {0, 0, kDenied}, kDenied, true, 1, 0},
    // Unlock never looks at the configuration.
    {"UnlockProtectedSets0", Op::Unlock, true, 0, 1, 1, {0, 0, 3}, 3, true, 0, 0},
    {"UnlockUnprotectedGivesQueryResult",
     Op::Unlock,
     true,
     0,
     1,
     0,
     {0, S_FALSE, 0},
     S_FALSE,
     true,
     -1,
     0},
    {"UnlockOtherStateIsProtected", Op::Unlock, true, 0, 1, 7, {}, S_OK, true, 0, 0},
    {"UnlockInTranslatorModeWithFlagZero", Op::Unlock, true, 1, 0, 1, {}, S_OK, true, 0, 0},
    {"UnlockWithoutSettings", Op::Unlock, false, 0, 0, 1, {}, S_OK, true, 0, 0},
    {"UnlockNoProtectionInterface",
     Op::Unlock,
     true,
     0,
     1,
     1,
     {E_NOINTERFACE, 0, 0},
     E_NOINTERFACE,
     true,
     -1,
     1},
    {"UnlockQueryFails",
     Op::Unlock,
     true,
     0,
     1,
     1,
     {0, kCustomFailure, 0},
     kCustomFailure,
     true,
     -1,
     1},
    {"UnlockSetterFails", Op::Unlock, true, 0, 1, 1, {0, 0, kDenied}, kDenied, true, 0, 1},
};

using ProtectionServices = qorvri::test::HostTest;

class DocumentProtection : public qorvri::test::HostTest,
                           public ::testing::WithParamInterface<ProtectionCase> {};

// Sets up the host from the row, makes one call, then checks its result, the calls it made, the
// state it left and the references still held.
TEST_P(DocumentProtection, FollowsConfigurationAndState) {
  const ProtectionCase& c = GetParam();
  control::SetSettingsPresent(c.settingsPresent);
  control::SetTranslatorMode(c.translatorMode);
  control::SetLockQORPart(c.lockFlag);
  qorvri::InterfaceHolder<QORDocument> document(control::NewDocument(c.protection));
  ASSERT_NE(document.Get(), nullptr);
  control::SetProtectionResults(document.Get(), c.results);
  // Counted once the document exists, so a difference afterwards comes from the call under test
  // alone.
  const int liveBefore = control::LiveInterfaces();
  control::EnableJournal(true);

  const long result = c.op == Op::Lock ? QORVriIntServices::LockQORPart(document.Get())
                                       : QORVriIntServices::UnlockQORPart(document.Get());

  EXPECT_EQ(result, c.expected);
  // When the configuration alone settles a Lock, the document must not be asked at all.
  EXPECT_EQ(CallsOf("QORDocument::QueryInterface").size(), c.asksDocument ? 1u : 0u);
  const auto setters = CallsOf("QORIObjectProtection::SetProtection");
  if (c.setterValue < 0) {
    EXPECT_TRUE(setters.empty());
  } else {
    // Must be an ASSERT: setters[0] below is undefined on an empty list.
    ASSERT_EQ(setters.size(), 1u);
    EXPECT_EQ(setters[0].args,
              (std::vector<std::string>{"Crossm@d Appli", std::to_string(c.setterValue), "1"}));
  }
  EXPECT_EQ(control::DocumentProtection(document.Get()), c.finalState);
  // The protection interface has been released on every path.
  EXPECT_EQ(control::LiveInterfaces(), liveBefore);
  // Only the holder's own reference may remain.
  EXPECT_EQ(document->GetRefCount(), 1);
}

// Without the name generator the cases would be numbered by position, and adding a row would
// rename those after it.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentProtection, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lock flag is set so that a zero flag, which gives S_FALSE, cannot end Lock first.
TEST_F(ProtectionServices, NullDocumentFailsBeforeAnythingElse) {
  control::SetLockQORPart(1);
  control::EnableJournal(true);
  EXPECT_EQ(QORVriIntServices::LockQORPart(nullptr), E_FAIL);
  EXPECT_EQ(QORVriIntServices::UnlockQORPart(nullptr), E_FAIL);
  EXPECT_TRUE(control::Journal().empty());
}

TEST_F(ProtectionServices, LockThenUnlockRoundTrips) {
  control::SetLockQORPart(1);
  qorvri::InterfaceHolder<QORDocument> document(control::NewDocument(0));
  ASSERT_NE(document.Get(), nullptr);
  EXPECT_EQ(QORVriIntServices::LockQORPart(document.Get()), S_OK);
  EXPECT_EQ(control::DocumentProtection(document.Get()), 1);
  EXPECT_EQ(QORVriIntServices::LockQORPart(document.Get()), S_OK);
  // Still 1: the second Lock finds state 1 and returns the query's S_OK without calling the
  // setter.
  EXPECT_EQ(control::ProtectionSetterCalls(document.Get()), 1);
  EXPECT_EQ(QORVriIntServices::UnlockQORPart(document.Get()), S_OK);
  EXPECT_EQ(control::DocumentProtection(document.Get()), 0);
  EXPECT_EQ(control::ProtectionSetterCalls(document.Get()), 2);
  EXPECT_EQ(document->GetRefCount(), 1);
}

}  // namespace
