/*
 * Tests SettleRule's timing. changed(time, closed) sets the due time to that time plus AfterClose
 * after a close, or plus AfterWrite while a write is still open, and the latest call always
 * replaces the earlier one. taken clears the due time. takenIncomplete waits WithoutEndRecord from
 * the last change and marks the version to be taken as it is. The last test covers statusLine's
 * text.
 */
#include "loader/watch/settle_rule.h"

#include <gtest/gtest.h>

#include "loader/watch/watch_screen.h"

namespace {

using loader::SettleRule;
using std::chrono::milliseconds;

TEST(SettleRule, ACloseOrRenameIsTakenSoonAWriteStillOpenWaitsLongerAndOnlyTheLastCounts) {
    SettleRule rule;
    const SettleRule::Clock::time_point t0{};
    EXPECT_FALSE(rule.due());
    rule.changed(t0, false);
    EXPECT_EQ(rule.due(), t0 + SettleRule::AfterWrite);
    rule.changed(t0 + milliseconds(5), true);
    EXPECT_EQ(rule.due(), t0 + milliseconds(5) + SettleRule::AfterClose);
    // Written again after the close: the writer is at work once more.
    rule.changed(t0 + milliseconds(8), false);
    EXPECT_EQ(rule.due(), t0 + milliseconds(8) + SettleRule::AfterWrite);
    rule.taken();
    EXPECT_FALSE(rule.due());
}

TEST(SettleRule, AVersionWithoutItsEndRecordWaitsForTheNextChangeOrIsTakenAsItIs) {
    SettleRule rule;
    const SettleRule::Clock::time_point t0{};
    rule.changed(t0, true);
    rule.takenIncomplete();
    EXPECT_TRUE(rule.dueAsItIs());
    EXPECT_EQ(rule.due(), t0 + SettleRule::WithoutEndRecord);
    rule.changed(t0 + milliseconds(900), true);
    EXPECT_FALSE(rule.dueAsItIs());
    EXPECT_EQ(rule.due(), t0 + milliseconds(900) + SettleRule::AfterClose);
}

TEST(StatusLine, SaysTheTimeTheKindTheBytesTheDurationAndTheFindings) {
    loader::LoadSummary load{true, 1, 32768, milliseconds(87), 0};
    // 87 ms prints as 0.087 s, and a count of one takes the singular "finding".
    EXPECT_EQ(loader::statusLine("10:42:07", load),
              "10:42:07 delta load: 1 of 32768 bytes sent in 0.087 s, 0 findings");
    load = {false, 4, 4, milliseconds(1164), 1};
    EXPECT_EQ(loader::statusLine("10:42:09", load),
              "10:42:09 full load: 4 of 4 bytes sent in 1.164 s, 1 finding");
}

}  // namespace
