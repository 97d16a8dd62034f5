#include "platform/quit_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <csignal>
#include <thread>

TEST(QuitSignals, TermIntAndHangupRunTheHandlerOnTheMainThread)
{
    ::signal(SIGHUP, SIG_DFL); // as in a terminal, whatever started this test
    QObject context;
    int calls = 0;
    std::thread::id ranOn;
    ASSERT_TRUE(QuitSignals::install(&context, [&] {
        ++calls;
        ranOn = std::this_thread::get_id();
    }));
    EXPECT_FALSE(QuitSignals::install(&context, [] {})); // once per process

    ::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 2000));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    std::thread([] { ::kill(::getpid(), SIGINT); }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 2; }, 2000));
    // The terminal closed: the same quit sequence, not the default end of the process.
    ::raise(SIGHUP);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 3; }, 2000));
}
