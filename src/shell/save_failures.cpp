/*
 * Follows the writers of the preferences and health-history files and turns their current failures
 * into notice lines. watch() registers a writer and relays its failureChanged as changed. lines()
 * and dismiss() both decide through told(): a file counts while its writer reports a failure and
 * its entry is unread.
 */
#include "shell/save_failures.h"

#include "foundation/lang.h"
#include "platform/latest_writer.h"

void SaveFailures::watch(File file, const LatestWriter* writer)
{
    if (!writer)
        return;
    watched_.append({file, writer});
    connect(writer, &LatestWriter::failureChanged, this, &SaveFailures::changed);
}

bool SaveFailures::told(const Watched& w) const
{
    // The QPointer becomes null once the writer is destroyed, and that counts as nothing to tell.
    return !w.read && w.writer && w.writer->failure();
}

QStringList SaveFailures::lines() const
{
    QStringList out;
    for (const Watched& w : watched_) {
        if (!told(w))
            continue;
        const QString reason = w.writer->failure()->reason();
        switch (w.file) {
        case File::preferences:
            out << L("Không lưu được cài đặt vào %@: %@.", w.writer->path(), reason);
            break;
        case File::history:
            out << L("Không lưu được lịch sử sức khoẻ vào %@: %@.", w.writer->path(), reason);
            break;
        }
    }
    // The closing sentence follows only at least one failure line, so no failures gives an empty
    // list.
    if (!out.isEmpty())
        out << L("{app} vẫn chạy bình thường, nhưng những thay đổi này sẽ không còn khi mở lại {app}.");
    return out;
}

void SaveFailures::dismiss()
{
    bool any = false;
    for (Watched& w : watched_) {
        if (told(w)) {
            w.read = true;
            any = true;
        }
    }
    // changed is emitted only when some entry was marked read, so dismissing with nothing shown
    // notifies no one.
    if (any)
        Q_EMIT changed();
}
