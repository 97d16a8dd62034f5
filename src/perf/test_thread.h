#pragma once

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The thread a test model runs its test on, one test at a time, and the way the test's reports
// reach the model: each post runs on the owner's thread, in order, and is dropped once the owner
// is gone or has closed the way.
class TestThread {
public:
    // Queues fn to run on the owner's thread.
    using Post = std::function<void(std::function<void()> fn)>;

    explicit TestThread(QObject* owner);
    // Waits a moment for a thread still running, then lets it end on its own; its posts are dropped.
    ~TestThread();
    TestThread(const TestThread&) = delete;
    TestThread& operator=(const TestThread&) = delete;

    // Runs work on a new thread (after the previous one, which must have ended or be ending).
    void start(std::function<void(const Post& post)> work);
    // Waits up to limit for the thread to end; true when no thread runs.
    bool wait(std::chrono::milliseconds limit);
    bool busy() const;
    // From now on nothing posted reaches the owner.
    void close();

private:
    struct Link {
        std::mutex lock;
        std::condition_variable ended;
        QObject* owner = nullptr;
        bool running = false;
    };
    std::shared_ptr<Link> link_;
    std::thread thread_;
};
