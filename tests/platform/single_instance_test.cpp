#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QUuid>

#include <thread>

TEST(SingleInstance, ALaterLaunchAsksTheFirstToReopen)
{
    const QString name = QStringLiteral("kelvaro-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    ASSERT_TRUE(first.claim());
    QSignalSpy reopened(&first, &SingleInstance::reopenRequested);

    // The second launch runs in another process in real life; a thread stands in for it here.
    bool secondIsFirst = true;
    std::thread([&] {
        SingleInstance again(name);
        secondIsFirst = again.claim();
    }).join();
    EXPECT_FALSE(secondIsFirst);
    EXPECT_TRUE(reopened.count() == 1 || reopened.wait(2000));
}
