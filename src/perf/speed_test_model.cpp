/*
 * Turns the engine into the state the screens observe and refuses starts while a test runs, other
 * disk work runs, or a pause after a success lasts. start runs the engine as a job on its own
 * lane, progress reports are posted back and applied only while running_, and finish turns the
 * result into a message or a stored record. lastRunEnd_, pauseSaid_ and the single-shot timer
 * together show the pause's refusal and clear it when the pause ends.
 */
#include "perf/speed_test_model.h"

#include "foundation/error_text.h"
#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/path_tools.h"
#include "platform/user_defaults.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

double speedClockSeconds()
{
    // Only differences of this clock are used, so its epoch does not matter.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QString failureText(const SpeedTestError& e)
{
    // notEnoughSpace leaves the switch and gets the message below, with the needed and free bytes
    // formatted.
    switch (e.kind) {
    case SpeedTestError::Kind::unsafeFolder:
        return L("Lỗi đọc/ghi: %@ (%@) — chưa tạo file thử nào.", L("Thư mục tạm không an toàn"),
                 shownName(e.folder));
    case SpeedTestError::Kind::notWritable:
        return L("Không ghi được vào thư mục tạm %@: %@ — chưa tạo file thử nào.", shownName(e.folder),
                 fileErrorText(e.error));
    case SpeedTestError::Kind::io:
        return L("Lỗi đọc/ghi: %@ — file tạm đã được xoá.", fileErrorText(e.error));
    case SpeedTestError::Kind::cancelled:
        return L("Đã huỷ — file tạm đã được xoá.");
    case SpeedTestError::Kind::notEnoughSpace:
        break;
    }
    return L("Không đủ chỗ trống thật: cần ít nhất %@ (file thử + chừa lại ít nhất 10 GB và 10% ổ), ổ còn "
             "trống thật %@.",
             fmtBytes(e.need), fmtBytes(e.free));
}

} // namespace

SpeedTestModel::Env SpeedTestModel::programEnv(UserDefaults& store)
{
    Env env;
    env.run = [](int sizeGB, const QString& dir, std::optional<std::int64_t> freeOverride,
                 const CancelFlagPtr& cancel, const SpeedEngine::Progress& progress) {
        // The engine is called with default RunOptions.
        return SpeedEngine::run(sizeGB, dir, freeOverride, cancel, progress);
    };
    env.uptime = speedClockSeconds;
    env.now = [] { return QDateTime::currentDateTimeUtc(); };
    env.store = &store;
    env.dir = SpeedEngine::defaultDir();
    return env;
}

SpeedTestModel::SpeedTestModel(Env env, QObject* parent)
    : Observable(parent), dir(env.dir), env_(std::move(env)), pauseEnd_(new QTimer(this))
{
    pauseEnd_->setSingleShot(true);
    connect(pauseEnd_, &QTimer::timeout, this, &SpeedTestModel::endPauseLater);
    // env_.store is dereferenced here and in finish, so it must not be null.
    last_ = PerfStore::lastSSD(*env_.store);
}

SpeedTestModel::~SpeedTestModel()
{
    // Sets the flag of the test in flight, or of the last one, so a run still going stops.
    cancel_->set();
}

void SpeedTestModel::setSizeGB(int gib)
{
    // Repeating the current size sends no change.
    if (gib < 1 || gib == sizeGB_)
        return;
    sizeGB_ = gib;
    Q_EMIT changed();
}

void SpeedTestModel::say(ShownText message)
{
    message_ = std::move(message);
    // Any new message ends the pause's refusal; start sets pauseSaid_ again after calling this.
    pauseSaid_ = false;
    pauseEnd_->stop();
}

void SpeedTestModel::endPauseLater()
{
    if (!pauseSaid_ || !lastRunEnd_)
        return;
    // Example: 119.2 s after the success, left is 0.8 and the timer is set to 800 ms, never below
    // 10 ms.
    const double left = kCooldown - (env_.uptime() - *lastRunEnd_);
    if (left > 0) {
        pauseEnd_->start(std::max(10, int(std::ceil(left * 1000))));
        return;
    }
    say({});
    Q_EMIT changed();
}

void SpeedTestModel::start()
{
    if (running_)
        return;
    if (otherWork && otherWork()) {
        say(ShownText([] { return L("Đang dọn máy — đợi dọn xong rồi đo nhé."); }));
        Q_EMIT changed();
        return;
    }
    if (lastRunEnd_) {
        const double passed = env_.uptime() - *lastRunEnd_;
        if (passed < kCooldown) {
            // Example: 30.4 s after the success, floor(89.6) + 1 gives 90 seconds.
            const auto wait = static_cast<long long>(std::floor(kCooldown - passed)) + 1;
            say(ShownText([wait] {
                return L("Vừa đo xong — nghỉ khoảng %@ giây rồi đo lại để ổ không phải ghi liên tục.", wait);
            }));
            pauseSaid_ = true;
            endPauseLater();
            Q_EMIT changed();
            return;
        }
    }
    running_ = true;
    say({});
    prog_ = SpeedProgress{1, 0, 0};
    Q_EMIT changed();

    const int sizeGB = sizeGB_;
    test_.start(
        [this, run = env_.run, sizeGB, dir = dir, freeOverride = freeOverride](JobControl& control) {
            // The engine polls the run's own flag, which the quit's drain sets too; the job holds
            // the control for as long as the run goes.
            const CancelFlagPtr cancel(std::shared_ptr<void>(), &control);
            return run(sizeGB, dir, freeOverride, cancel, [this, &control](const SpeedProgress& p) {
                control.post([this, p] {
                    // Reports posted before the result but applied after finish are dropped here.
                    if (running_) {
                        prog_ = p;
                        Q_EMIT changed();
                    }
                });
            });
        },
        [this, sizeGB](const SpeedResult& result) { finish(result, sizeGB); },
        Jobs::lane("kelvaro.speedtest"));
    // The cancel button now sets the flag of this job.
    cancel_ = test_.current();
}

void SpeedTestModel::finish(const SpeedResult& result, int sizeGB)
{
    running_ = false;
    prog_ = SpeedProgress{};
    if (const auto* error = std::get_if<SpeedTestError>(&result)) {
        // A failed or cancelled test starts no pause.
        say(ShownText([error = *error] { return failureText(error); }));
        Q_EMIT changed();
        return;
    }
    const auto& figures = std::get<SpeedFigures>(result);
    // The pause is measured from the end of a success only.
    lastRunEnd_ = env_.uptime();
    PerfRecord r;
    r.id = QUuid::createUuid();
    r.date = env_.now();
    r.kind = QStringLiteral("ssd");
    r.writeMBs = figures.write;
    r.readMBs = figures.read;
    r.sizeGB = sizeGB;
    PerfStore::add(r, *env_.store);
    last_ = r;
    Q_EMIT changed();
}
