/*
 * Holds the wizard state for one valuation request. All side effects go through Env, so the
 * Desktop lookup, file operations, clipboard and decoder can each be swapped. Setters emit changed
 * only when a value actually changes. summary builds a fresh ValSummary without touching state,
 * and send passes one to ValuationExport::write. Photos come from files, decoded on a background
 * job, or from camera bytes, decoded inline; both paths respect PhotoTools::kMaxPhotos.
 */
#include "valuation/valuation_model.h"

#include "foundation/lang.h"
#include "platform/xdg_dirs.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

QString cachedGenerationName()
{
    return {};
}

ValuationModel::Env ValuationModel::Env::program()
{
    Env env;
    // Empty when the user's dirs have no DESKTOP entry, and send then does nothing.
    env.desktop = [] { return XdgDirs::forThisUser().userDirs.value(QStringLiteral("DESKTOP")); };
    env.io = ValuationExport::Io::system({});
    env.copy = [](const QString& text) {
        // The clipboard is used only inside a GUI application; anywhere else the copy is skipped.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::clipboard()->setText(text);
    };
    env.generation = cachedGenerationName();
    return env;
}

ValuationModel::ValuationModel(QObject* parent) : ValuationModel(Env::program(), parent) {}

ValuationModel::ValuationModel(Env env, QObject* parent) : Observable(parent), env_(std::move(env)) {}

void ValuationModel::setStep(int step)
{
    if (step == step_)
        return;
    step_ = step;
    Q_EMIT changed();
}

void ValuationModel::setAnswer(ValQuestion q, int index)
{
    if (answers_.answer(q) == index)
        return;
    answers_.setAnswer(q, index);
    Q_EMIT changed();
}

void ValuationModel::setRepairNote(const QString& note)
{
    if (note == answers_.repairNote)
        return;
    answers_.repairNote = note;
    Q_EMIT changed();
}

void ValuationModel::setOtherNote(const QString& note)
{
    if (note == answers_.otherNote)
        return;
    answers_.otherNote = note;
    Q_EMIT changed();
}

void ValuationModel::removePhoto(const QUuid& id)
{
    if (photos_.removeIf([&id](const ValPhoto& p) { return p.id == id; }) > 0)
        Q_EMIT changed();
}

void ValuationModel::setShowCamera(bool show)
{
    if (show == showCamera_)
        return;
    showCamera_ = show;
    Q_EMIT changed();
}

void ValuationModel::setMsg(ShownText msg)
{
    // replace reports whether the text changed, and only then is changed emitted.
    if (msg_.replace(std::move(msg)))
        Q_EMIT changed();
}

ValSummary ValuationModel::summary(const std::optional<HealthReport>& report,
                                   const std::optional<LockStatus>& lock, const StepRecords& records) const
{
    return ValSummary::make(report, lock, records, answers_, env_.generation, int(photos_.size()),
                            QDateTime::currentDateTime());
}

void ValuationModel::reset()
{
    step_ = 0;
    answers_ = ValAnswers{};
    photos_.clear();
    output_.reset();
    msg_.clear();
    Q_EMIT changed();
}

void ValuationModel::add(const QList<QUrl>& urls)
{
    // Free places, never negative. With 8 allowed, 6 photos held and 5 URLs offered, 2 URLs are
    // taken and 3 are counted as dropped.
    const qsizetype room = std::max<qsizetype>(0, PhotoTools::kMaxPhotos - photos_.size());
    const QList<QUrl> taken = urls.mid(0, std::min(room, urls.size()));
    const int dropped = int(urls.size() - taken.size());
    // When nothing can be taken, the full-list message appears only if URLs were offered; an empty
    // list changes nothing.
    if (taken.isEmpty()) {
        if (dropped >= 1)
            setMsg(ShownText([] { return L("Đã đủ %@ ảnh.", PhotoTools::kMaxPhotos); }));
        return;
    }
    // Set directly rather than through setMsg, because the changed signal emitted below already
    // covers it.
    msg_ = ShownText([] { return L("Đang xử lý ảnh…"); });
    intake_.start(
        [taken, decoder = env_.decoder](JobControl&) { return PhotoTools::takeAll(taken, decoder); },
        [this, dropped](PhotoTools::Taken r) {
            // The cap is checked again on arrival because overlapping runs may have filled the
            // list in the meantime; extra photos are discarded.
            for (ValPhoto& p : r.photos)
                if (photos_.size() < PhotoTools::kMaxPhotos)
                    photos_.append(std::move(p));
            PhotoSkips skipped = r.skipped;
            // URLs refused for lack of room are added to the full count, so one message reports
            // every skip.
            skipped.full += dropped;
            msg_ = skipped.total() < 1 ? ShownText() : ShownText([skipped] { return skipped.text(); });
            Q_EMIT changed();
        });
    Q_EMIT changed();
}

void ValuationModel::add(const QByteArray& data)
{
    // A full list, unreadable bytes or failed processing each return without a message or a
    // signal.
    if (photos_.size() >= PhotoTools::kMaxPhotos)
        return;
    const auto read = PhotoTools::fromBytes(data);
    const auto* source = std::get_if<PhotoTools::Source>(&read);
    if (!source)
        return;
    std::optional<ValPhoto> photo = PhotoTools::process(*source);
    if (!photo)
        return;
    photos_.append(std::move(*photo));
    Q_EMIT changed();
}

void ValuationModel::send(const ValSummary& summary)
{
    const QString desktop = env_.desktop ? env_.desktop() : QString();
    // With no Desktop, no folder is written and nothing changes.
    if (desktop.isEmpty())
        return;
    auto result = ValuationExport::write(summary, photos_, desktop, env_.io);
    if (const auto* error = std::get_if<ValError>(&result)) {
        setMsg(error->text);
        return;
    }
    // On success the output is kept, the message is copied, and any earlier error message is
    // cleared.
    output_ = std::get<ValOutput>(std::move(result));
    if (env_.copy)
        env_.copy(output_->message);
    msg_.clear();
    Q_EMIT changed();
}
