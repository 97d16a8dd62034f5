#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt splits the fills of large windows over its global pool (the program's work has pools of
    // its own). With several test programs running at once, waking a thread per slice cost more
    // processor time than it saved; one helper draws the same pixels.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
