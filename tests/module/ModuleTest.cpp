// The module: the marker, the service classes' assignments and the result codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "QORHostTypes.h"
#include "QORMisc.h"
#include "QORVriIntServices.h"
#include "QORVriToolsExport.h"

namespace {

TEST(Marker, AnswersOneOnEveryCall) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ORVANE_QPL2_INTERNAL_QORVriTools(), 1);
}

TEST(ServiceAssignment, ReturnsTheLeftHandObject) {
  QORMisc a, b;
  EXPECT_EQ(&(a = b), &a);
  QORVriIntServices c, d;
  EXPECT_EQ(&(c = d), &c);
  EXPECT_TRUE(std::is_empty_v<QORMisc>);
  EXPECT_TRUE(std::is_empty_v<QORVriIntServices>);
}

TEST(ResultCodes, KeepTheir32BitMeaning) {
  EXPECT_EQ(S_OK, 0);
  EXPECT_EQ(S_FALSE, 1);
  EXPECT_LT(E_FAIL, 0);
  EXPECT_EQ(static_cast<uint32_t>(E_FAIL), 0x80004005u);
  EXPECT_EQ(static_cast<int64_t>(E_FAIL), static_cast<int64_t>(INT32_C(-2147467259)));
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_FALSE(FAILED(S_FALSE));
  EXPECT_TRUE(SUCCEEDED(S_OK));
}

}  // namespace
