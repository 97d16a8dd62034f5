#pragma once

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class HealthModel;
class JunkModel;
class Navigation;
class ToolsModel;

// The guided check-up across the junk, tools and health models: shows the care screen and starts
// the junk scan, the large-file scan, the application and startup listings and a health rescan,
// then shows one step done at a time, at least 0.9 s apart, and the results once all five are. A
// newer run stops an older one. Its progress is published by the junk model. Main thread only.
class CareFlow final : public QObject {
    Q_OBJECT
public:
    // Runs fn after ms on the main thread; tests hand in a fake clock.
    using Schedule = std::function<void(int ms, std::function<void()> fn)>;

    // The models belong to the caller and outlive this flow.
    CareFlow(Navigation& nav, JunkModel& junk, ToolsModel& tools, HealthModel& health,
             QObject* parent = nullptr);

    void setSchedule(Schedule schedule) { schedule_ = std::move(schedule); }
    void start();

private:
    using Flags = std::shared_ptr<std::array<bool, 5>>;
    void later(int ms, std::function<void()> fn);
    void waitUntil(std::uint64_t run, std::function<bool()> ready, std::function<void()> then);
    void reveal(std::uint64_t run, const Flags& flags);

    Navigation& nav_;
    JunkModel& junk_;
    ToolsModel& tools_;
    HealthModel& health_;
    Schedule schedule_;
    std::uint64_t run_ = 0; // the newest run; older runs' timers stop at their next turn
};
