// The owner of host interfaces: every reference it holds is given back once, whatever
// the host's Release does.
#include <gmock/gmock.h>

#include <stdexcept>

#include "InterfaceHolder.h"

namespace {

// An interface that counts its releases; with throws set, Release throws after counting.
struct Counted {
  int releases = 0;
  bool throws = false;
  unsigned long Release() {
    ++releases;
    if (throws) throw std::runtime_error("the host failed");
    return 0;
  }
};

TEST(InterfaceHolder, GivesBackWhatItHoldsOnceOnEveryPath) {
  for (const bool throws : {false, true}) {
    Counted first, second;
    first.throws = second.throws = throws;
    {
      qorvri::InterfaceHolder<Counted> holder(&first);
      Counted** slot = holder.Put();  // the old one goes before the slot is handed out
      EXPECT_EQ(first.releases, 1) << throws;
      EXPECT_EQ(*slot, nullptr) << throws;
      *slot = &second;
      EXPECT_NO_THROW(holder.Reset()) << throws;
      EXPECT_FALSE(holder) << throws;
      holder.Reset();  // holds nothing: releases nothing
    }
    EXPECT_EQ(first.releases, 1) << throws;
    EXPECT_EQ(second.releases, 1) << throws;
  }
}

TEST(InterfaceHolder, TakeBackReleasesAndNullsTheCallersPointer) {
  for (const bool throws : {false, true}) {
    Counted handed;
    handed.throws = throws;
    Counted* callers = &handed;
    EXPECT_NO_THROW(qorvri::TakeBack(callers)) << throws;
    EXPECT_EQ(callers, nullptr) << throws;
    EXPECT_EQ(handed.releases, 1) << throws;
    qorvri::TakeBack(callers);  // null: nothing to give back
    EXPECT_EQ(handed.releases, 1) << throws;
  }
}

}  // namespace
