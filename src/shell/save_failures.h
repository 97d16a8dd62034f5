#pragma once

#include "foundation/observable.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class LatestWriter;

// The files the program could not keep its state in (the preferences, the health history). The
// program goes on with everything in memory; the user is told once, on screen and in the language
// of the moment, that those changes will not survive a restart. A file is told from its writer's
// first failure until a write of it succeeds again or the user has read the notice; once read, it
// is not told again this run. Main thread only.
class SaveFailures final : public Observable {
    Q_OBJECT
public:
    enum class File { preferences, history };

    using Observable::Observable;

    // Follows the writer of file; null (a store in memory) follows nothing.
    void watch(File file, const LatestWriter* writer);

    // What to tell now: a line for each file that could not be saved, then what it means; empty
    // when there is nothing to tell. Made now, in the current language.
    QStringList lines() const;
    // The user has read the notice: the files in it are not told again this run.
    void dismiss();

private:
    struct Watched {
        File file;
        QPointer<const LatestWriter> writer;
        bool read = false;
    };
    bool told(const Watched& w) const;

    QList<Watched> watched_;
};
