#include "platform/latest_writer.h"
#include "shell/save_failures.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <mutex>

namespace {

// A writer whose writes end as the test says.
struct Store {
    explicit Store(const QString& path)
        : writer(QStringLiteral("test"), path, "test save failures",
                 [this](const QString&, const QByteArray&) {
                     std::lock_guard guard(lock);
                     return next;
                 })
    {
    }
    // One write that ends with result, its outcome delivered.
    void ends(const WriteResult& result)
    {
        {
            std::lock_guard guard(lock);
            next = result;
        }
        writer.write("x");
        ASSERT_TRUE(writer.flush(std::chrono::seconds(10)));
        ASSERT_TRUE(waitUntil([&] { return writer.failure().has_value() == !result.ok(); }));
    }

    std::mutex lock;
    WriteResult next;
    LatestWriter writer;
};

} // namespace

TEST(SaveFailures, EachFileIsToldFromItsFailureUntilItIsWrittenOrTheNoticeIsRead)
{
    Store prefs(QStringLiteral("/home/an/.config/Kelvaro/preferences.json"));
    Store history(QStringLiteral("/home/an/.local/share/Kelvaro/history.json"));
    SaveFailures failures;
    failures.watch(SaveFailures::File::preferences, &prefs.writer);
    failures.watch(SaveFailures::File::history, &history.writer);
    failures.watch(SaveFailures::File::history, nullptr); // a store in memory: nothing to follow
    int changes = 0;
    QObject::connect(&failures, &Observable::changed, &failures, [&changes] { ++changes; });

    const QString prefsFull =
        u8("Không lưu được cài đặt vào /home/an/.config/Kelvaro/preferences.json: ổ đĩa đã đầy.");
    const QString historyReadOnly = u8(
        "Không lưu được lịch sử sức khoẻ vào /home/an/.local/share/Kelvaro/history.json: ổ đĩa chỉ cho đọc.");
    const QString tail =
        u8("Kelvaro vẫn chạy bình thường, nhưng những thay đổi này sẽ không còn khi mở lại Kelvaro.");
    const EnScope vietnamese(false);

    EXPECT_EQ(failures.lines(), QStringList());
    prefs.ends(WriteResult::failed(ENOSPC));
    EXPECT_EQ(failures.lines(), (QStringList{prefsFull, tail}));
    prefs.ends(WriteResult::failed(ENOSPC)); // still failing: nothing new
    history.ends(WriteResult::failed(EROFS));
    EXPECT_EQ(failures.lines(), (QStringList{prefsFull, historyReadOnly, tail}));
    EXPECT_EQ(changes, 2);
    {
        // Made when read, in the language of the moment.
        const EnScope english(true);
        EXPECT_EQ(
            failures.lines(),
            (QStringList{u8("Settings could not be saved to /home/an/.config/Kelvaro/preferences.json: "
                            "the drive is full."),
                         u8("The health history could not be saved to "
                            "/home/an/.local/share/Kelvaro/history.json: the drive is read-only."),
                         u8("Kelvaro keeps working as usual, but these changes will be gone the next time "
                            "Kelvaro starts.")}));
    }

    // Written after all: no longer true, so no longer told.
    prefs.ends(WriteResult());
    EXPECT_EQ(failures.lines(), (QStringList{historyReadOnly, tail}));
    EXPECT_EQ(changes, 3);

    // Read: told once, so not again this run for the file it named.
    failures.dismiss();
    EXPECT_EQ(failures.lines(), QStringList());
    EXPECT_EQ(changes, 4);
    history.ends(WriteResult());
    history.ends(WriteResult::failed(EROFS));
    EXPECT_EQ(failures.lines(), QStringList());
    // A file that was not in the notice read is told when it fails.
    prefs.ends(WriteResult::failed(ENOSPC));
    EXPECT_EQ(failures.lines(), (QStringList{prefsFull, tail}));
}
