/*
 * Runs each to-do rule just at and around its threshold, starting from the placeholder health
 * report and default inputs, and compares the Vietnamese lines produced and their order.
 */
#include "health/health_report.h"
#include "shell/todos.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::function<void(HealthReport&, TodoInputs&)> set;
    QStringList expected;
};

} // namespace

// Junk is listed from 500,000,000 bytes, in GB with one decimal. Free space is listed while the
// unrounded share is under 15 % but shown rounded: 146 of 1000 is 14.6 % and reads 15 %, while
// exactly 150 is not listed. A SMART status of "verified" in any letter case is fine. Memory is
// listed only above 90 % used, heat from 90 degrees, and startup items from five. With no battery,
// the list stays empty.
TEST(Todos, EachRuleAtItsEdges)
{
    const std::vector<Case> cases = {
        {"launch placeholder lists nothing", [](HealthReport&, TodoInputs&) {}, {}},
        {"500 MB of junk",
         [](HealthReport&, TodoInputs& in) { in.knownJunk = 500'000'000; },
         {"Dọn 0,5 GB rác"}},
        {"just under 500 MB", [](HealthReport&, TodoInputs& in) { in.knownJunk = 499'999'999; }, {}},
        {"exactly 15 % free",
         [](HealthReport& r, TodoInputs&) {
             r.ssd.totalBytes = 1000;
             r.ssd.freeBytes = 150;
             r.ssd.smartStatus = QStringLiteral("Verified");
         },
         {}},
        {"14.6 % free rounds to 15",
         [](HealthReport& r, TodoInputs&) {
             r.ssd.totalBytes = 1000;
             r.ssd.freeBytes = 146;
             r.ssd.smartStatus = QStringLiteral("VERIFIED");
         },
         {"SSD còn trống 15%"}},
        {"failing drive",
         [](HealthReport& r, TodoInputs&) { r.ssd.smartStatus = QStringLiteral("Failing"); },
         {"SSD báo lỗi — sao lưu ngay"}},
        {"verified in any case",
         [](HealthReport& r, TodoInputs&) { r.ssd.smartStatus = QStringLiteral("verified"); },
         {}},
        {"memory above 90 %",
         [](HealthReport&, TodoInputs& in) {
             in.ramUsed = 91;
             in.ramTotal = 100;
         },
         {"RAM đang dùng nhiều"}},
        {"memory exactly 90 %",
         [](HealthReport&, TodoInputs& in) {
             in.ramUsed = 90;
             in.ramTotal = 100;
         },
         {}},
        {"unknown total counts as 1 byte",
         [](HealthReport&, TodoInputs& in) { in.ramUsed = 2; },
         {"RAM đang dùng nhiều"}},
        {"90 degrees", [](HealthReport&, TodoInputs& in) { in.tempC = 90.0; }, {"Máy đang nóng"}},
        {"89.9 degrees", [](HealthReport&, TodoInputs& in) { in.tempC = 89.9; }, {}},
        {"large files and apps",
         [](HealthReport&, TodoInputs& in) {
             in.over1GB = 3;
             in.unusedApps = 1;
         },
         {"3 file > 1 GB", "1 app lâu không dùng"}},
        {"four startup items", [](HealthReport&, TodoInputs& in) { in.activeUserStartup = 4; }, {}},
        {"five startup items",
         [](HealthReport&, TodoInputs& in) { in.activeUserStartup = 5; },
         {"5 mục khởi động của bạn"}},
        {"no battery never asks for one",
         [](HealthReport& r, TodoInputs&) { r.battery.present = false; },
         {}},
        {"all at once, in order",
         [](HealthReport& r, TodoInputs& in) {
             in.knownJunk = 2'000'000'000;
             r.ssd.totalBytes = 100;
             r.ssd.freeBytes = 5;
             r.ssd.smartStatus = QStringLiteral("Failing");
             in.tempC = 95.0;
             in.activeUserStartup = 6;
         },
         {"Dọn 2,0 GB rác", "SSD còn trống 5%", "SSD báo lỗi — sao lưu ngay", "Máy đang nóng",
          "6 mục khởi động của bạn"}},
    };
    for (const Case& c : cases) {
        // The placeholder alone gives no to-do, so each case's lines come only from what its
        // setter changes.
        HealthReport r = HealthReport::placeholder();
        TodoInputs in;
        c.set(r, in);
        EXPECT_EQ(todoList(r, in), c.expected) << c.name;
    }
}
