// How late a 10 ms timer on the main thread fires while an action runs: the longest the window
// could not answer. Shared by the benchmarks that time what the models do on the main thread.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

struct Stall {
    QTimer timer;
    QElapsedTimer since;
    std::vector<qint64> late;

    Stall()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            late.push_back(std::max<qint64>(0, since.elapsed() - 10));
            since.restart();
        });
    }
    // Runs `request` (what it does on this thread counts too) and turns the event loop until
    // `until` says the action ended.
    void during(const std::function<void()>& request, const std::function<bool()>& until)
    {
        late.clear();
        since.start();
        timer.start();
        request();
        while (!until())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        timer.stop();
        late.push_back(std::max<qint64>(0, since.elapsed() - 10));
    }
    void idleFor(qint64 ms)
    {
        during([] {}, [end = QDeadlineTimer(ms)] { return end.hasExpired(); });
    }
    static qint64 worstOf(const std::vector<qint64>& v)
    {
        return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    }
    static qint64 p99Of(std::vector<qint64> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, v.size() * 99 / 100)];
    }
    qint64 worst() const { return worstOf(late); }
    qint64 p99() const { return p99Of(late); }
    // "NAME_max_ms A NAME_p99_ms B NAME_first_ms C NAME_last_ms D": the first takes the request's
    // own work on this thread, the last the handling of the result.
    void print(const char* name) const
    {
        const auto ll = [](qint64 v) { return static_cast<long long>(v); };
        std::printf("%s_max_ms %lld %s_p99_ms %lld %s_first_ms %lld %s_last_ms %lld ", name, ll(worst()),
                    name, ll(p99()), name, ll(late.empty() ? 0 : late.front()), name,
                    ll(late.empty() ? 0 : late.back()));
    }
};
