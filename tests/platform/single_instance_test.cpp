/*
 * Tests SingleInstance: the first object to claim a name keeps it, a later claim of the same name
 * fails and makes the first emit reopenRequested, and nameFor builds the name from user id and
 * display.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QUuid>

#include <thread>

TEST(SingleInstance, ALaterLaunchAsksTheFirstToReopen)
{
    // A random UUID in the name keeps separate runs from meeting each other's instance.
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
    // The signal may already have arrived during the join, or it comes later through the event
    // loop, which wait runs for up to 2 seconds.
    EXPECT_TRUE(reopened.count() == 1 || reopened.wait(2000));
}

TEST(SingleInstance, TheNameIsKeyedByUserAndDisplay)
{
    struct Case {
        uint uid;
        const char* display;
        const char* wayland;
        const char* name;
    };
    // The screen number after the dot is dropped; "unix:" counts as local; a host is kept after
    // "x"; a Wayland display wins over X, with slashes turned into underscores; with neither, the
    // name ends in nodisplay.
    const Case cases[] = {
        {1000, ":0", "", "kelvaro-1000-x-0"},
        {1000, ":0.1", "", "kelvaro-1000-x-0"},      // another screen of the same display
        {1000, "unix:0", "", "kelvaro-1000-x-0"},
        {1000, ":1", "", "kelvaro-1000-x-1"},        // another seat
        {1001, ":0", "", "kelvaro-1001-x-0"},        // another user
        {1000, "localhost:10.0", "", "kelvaro-1000-xlocalhost-10"},
        {1000, ":0", "wayland-1", "kelvaro-1000-wayland-wayland-1"},
        {1000, "", "/run/user/1000/wayland-0", "kelvaro-1000-wayland-_run_user_1000_wayland-0"},
        {1000, "", "", "kelvaro-1000-nodisplay"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SingleInstance::nameFor(c.uid, QString::fromLatin1(c.display), QString::fromLatin1(c.wayland)),
                  QString::fromLatin1(c.name))
            << c.display << " " << c.wayland;
}
