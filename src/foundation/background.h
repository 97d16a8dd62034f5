#pragma once

#include "foundation/job.h"

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent>

#include <type_traits>
#include <utility>

// The older way of starting work, kept for the RAM test and the inspection until they move onto
// Job (foundation/job.h), which new work uses. Both run on the job pool.
inline QThreadPool* blockingPool()
{
    return Jobs::pool();
}

// Runs work on pool and hands its result to done on context's thread. When context is destroyed
// first, the result is dropped and done never runs; work itself must not touch context.
template <typename Work, typename Done>
void runInBackground(QObject* context, Work work, Done done,
                     QThreadPool* pool = QThreadPool::globalInstance())
{
    using Result = std::invoke_result_t<Work>;
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, done = std::move(done)]() mutable {
                         watcher->deleteLater();
                         if constexpr (std::is_void_v<Result>)
                             done();
                         else
                             done(watcher->result());
                     });
    watcher->setFuture(QtConcurrent::run(pool, std::move(work)));
}
