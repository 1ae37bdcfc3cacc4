// Adding errors to the session's reporter: the alias, the values passed in order, the
// missing session, reporter and error interface, and that every interface is let go.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "HostTest.h"
#include "InterfaceHolder.h"
#include "QORHostControl.h"
#include "QORObjectModeler.h"
#include "QORVriIntServices.h"

namespace {

namespace control = qorhost::control;

// Calls AddErrorToReport under different host conditions and compares the pointer it returns with
// what the host's controls recorded as reported. SetUp notes the session's reference count and the
// number of live interfaces, each test then switches parts of the host off or makes them fail
// before its call, and ExpectAllReleased compares both counts with the noted ones. The baseline is
// read after the base SetUp, so only what the test itself leaves behind can show as a difference.
// The alias cases run from a table, the rest as single tests.
class ErrorReporting : public qorvri::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    session = QORSession::GetPtrSession();
    ASSERT_NE(session, nullptr);
    sessionRefs = session->GetRefCount();
    liveBefore = control::LiveInterfaces();
  }
  // Every interface obtained during the test has been released.
  void ExpectAllReleased() {
    EXPECT_EQ(control::LiveInterfaces(), liveBefore);
    EXPECT_EQ(session->GetRefCount(), sessionRefs);
  }

  QORSession* session = nullptr;
  int sessionRefs = 0;
  int liveBefore = 0;
};

struct AliasCase {
  const char* name;
  bool withObject;
  // Distinguishes an object whose alias is an empty string from one that has no alias at all; both
  // are expected to be reported as "".
  std::optional<std::string> alias;
  const char* expectedAlias;
};

// By name: printed as bytes, the case would show its padding, which is never written.
void PrintTo(const AliasCase& c, std::ostream* os) { *os << c.name; }

// Takes its parameter through WithParamInterface because ErrorReporting already brings in the test
// base class, which must not be inherited twice.
class ErrorAlias : public ErrorReporting, public ::testing::WithParamInterface<AliasCase> {};

TEST_P(ErrorAlias, NamesTheObjectByItsAliasOrByNothing) {
  const AliasCase& c = GetParam();
  qorvri::InterfaceHolder<QORBaseUnknown> object(c.withObject ? control::NewObject(c.alias)
                                                              : nullptr);
  if (c.withObject) {
    ASSERT_NE(object.Get(), nullptr);
  }

  // The returned error is only compared, never released, and ExpectAllReleased still finds the
  // count unchanged: the caller gets a pointer without a reference to give back.
  QORError* error = QORVriIntServices::AddErrorToReport("first text", object.Get(), "second text");

  const auto errors = control::ReportedErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].alias, c.expectedAlias);
  EXPECT_EQ(errors[0].code, 0);
  EXPECT_EQ(errors[0].text, std::optional<std::string>("first text"));
  EXPECT_EQ(errors[0].secondText, std::optional<std::string>("second text"));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error, errors[0].error);
  // The object is still held here, so this check relies on LiveInterfaces not counting the object
  // itself.
  ExpectAllReleased();
  if (object) {
    // One is the holder's own reference, so the call gave back whatever it took on the object
    // while reading the alias.
    EXPECT_EQ(object->GetRefCount(), 1);
  }
}

const AliasCase kAliasCases[] = {
    {"ObjectWithAlias", true, std::string("Bracket.1"), "Bracket.1"},
    {"ObjectWithEmptyAlias", true, std::string(""), ""},
    {"ObjectWithoutAlias", true, std::nullopt, ""},
    {"NoObject", false, std::nullopt, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ErrorAlias, ::testing::ValuesIn(kAliasCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A null second text is recorded as nullopt, not as an empty string, and a null object is
// accepted. Two calls give two distinct errors, kept in call order.
TEST_F(ErrorReporting, PassesTheTextsInOrderAndTheSecondAsItComes) {
  QORError* first = QORVriIntServices::AddErrorToReport("a", nullptr, nullptr);
  QORError* second = QORVriIntServices::AddErrorToReport("b", nullptr, "c");
  const auto errors = control::ReportedErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].text, std::optional<std::string>("a"));
  EXPECT_EQ(errors[0].secondText, std::nullopt);
  EXPECT_EQ(errors[1].text, std::optional<std::string>("b"));
  EXPECT_EQ(errors[1].secondText, std::optional<std::string>("c"));
  EXPECT_EQ(errors[1].code, 0);
  EXPECT_EQ(first, errors[0].error);
  EXPECT_EQ(second, errors[1].error);
  EXPECT_NE(first, second);
  ExpectAllReleased();
}

TEST_F(ErrorReporting, NullFirstTextTouchesNeitherSessionNorObject) {
  qorvri::InterfaceHolder<QORBaseUnknown> object(control::NewObject(std::string("Alias")));
  ASSERT_NE(object.Get(), nullptr);
  // Switched on only after the object is made, so that an empty journal speaks for the call alone.
  control::EnableJournal(true);
  EXPECT_EQ(QORVriIntServices::AddErrorToReport(nullptr, object.Get(), "second"), nullptr);
  EXPECT_TRUE(control::Journal().empty());
  EXPECT_TRUE(control::ReportedErrors().empty());
  EXPECT_EQ(object->GetRefCount(), 1);
  ExpectAllReleased();
}

TEST_F(ErrorReporting, NoSessionOrNoReporterAddsNothing) {
  qorvri::InterfaceHolder<QORBaseUnknown> object(control::NewObject(std::string("Alias")));
  ASSERT_NE(object.Get(), nullptr);
  control::SetSessionPresent(false);
  EXPECT_EQ(QORVriIntServices::AddErrorToReport("text", object.Get(), "second"), nullptr);
  // The session must be back before the reporter is taken away, or the second call would stop at
  // the missing session and never get to the reporter check.
  control::SetSessionPresent(true);
  control::SetReporterPresent(false);
  control::EnableJournal(true);
  EXPECT_EQ(QORVriIntServices::AddErrorToReport("text", object.Get(), "second"), nullptr);
  EXPECT_TRUE(control::ReportedErrors().empty());
  // The object is not asked for its alias when there is nobody to report to.
  for (const auto& e : control::Journal()) EXPECT_NE(e.call, "QORIAlias::GetAlias");
  EXPECT_EQ(object->GetRefCount(), 1);
  ExpectAllReleased();
}

// The text is added before the error interface is asked for, so a null result does not mean that
// nothing was reported: one error is recorded here.
TEST_F(ErrorReporting, ReporterWithoutErrorInterfaceGivesNullAfterAdding) {
  control::SetReporterGivesErrorInterface(false);
  EXPECT_EQ(QORVriIntServices::AddErrorToReport("text", nullptr, "second"), nullptr);
  EXPECT_EQ(control::ReportedErrors().size(), 1u);
  ExpectAllReleased();
}

// The result of the add does not decide what is returned: with E_FAIL the error is still recorded
// and its pointer still comes back.
TEST_F(ErrorReporting, FailingAddStillGivesTheErrorItHandedOut) {
  control::SetReporterAddResult(E_FAIL);
  QORError* error = QORVriIntServices::AddErrorToReport("text", nullptr, "second");
  const auto errors = control::ReportedErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(error, errors[0].error);
  EXPECT_NE(error, nullptr);
  ExpectAllReleased();
}

}  // namespace
