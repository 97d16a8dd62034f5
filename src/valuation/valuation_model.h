#pragma once

#include "foundation/job.h"
#include "foundation/observable.h"
#include "foundation/shown_text.h"
#include "valuation/photo_tools.h"
#include "valuation/val_photo.h"
#include "valuation/val_summary.h"
#include "valuation/valuation_export.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

// The valuation request: the wizard's page, the condition answers and notes, the photos and the
// last prepared folder. Lives in memory only. Main thread only.
class ValuationModel final : public Observable {
    Q_OBJECT
public:
    // What the model reaches outside itself.
    struct Env {
        // The Desktop folder, "" when there is none.
        std::function<QString()> desktop;
        ValuationExport::Io io;
        // Puts the message on the clipboard as plain text.
        std::function<void(const QString& text)> copy;
        // The model's generation name, read once.
        QString generation;
        // The photo decoder that picked files go through.
        PhotoTools::Decoder decoder;

        // The user's Desktop, the real file system and clipboard; no sheet until a view sets one.
        static Env program();
    };

    explicit ValuationModel(QObject* parent = nullptr);
    ValuationModel(Env env, QObject* parent = nullptr);

    int step() const { return step_; }
    void setStep(int step);
    const ValAnswers& answers() const { return answers_; }
    int answer(ValQuestion q) const { return answers_.answer(q); }
    void setAnswer(ValQuestion q, int index);
    void setRepairNote(const QString& note);
    void setOtherNote(const QString& note);
    const QList<ValPhoto>& photos() const { return photos_; }
    // Takes one photo out of the list, keeping the others in order.
    void removePhoto(const QUuid& id);
    QString msg() const { return msg_.text(); }
    const std::optional<ValOutput>& output() const { return output_; }
    bool showCamera() const { return showCamera_; }
    void setShowCamera(bool show);
    const QString& generation() const { return env_.generation; }
    // Photo intakes are running.
    bool adding() const { return intake_.running(); }

    // How the sheet image is rendered (the views know how).
    void setSheetWriter(ValuationExport::SheetWriter writer) { env_.io.sheet = std::move(writer); }

    // A fresh summary of the readings and the answers (report: absent while the first scan runs);
    // changes nothing.
    ValSummary summary(const std::optional<HealthReport>& report, const std::optional<LockStatus>& lock,
                       const StepRecords& records) const;
    bool conditionDone() const { return answers_.done(); }
    // A new request: page 0, no answers, notes, photos, output or message.
    void reset();

    // Takes files for the free places (at most 8 photos) and reads them in the background, each
    // decoded by the photo decoder; the message then counts what was skipped and says why. Remote
    // URLs are skipped, never fetched.
    void add(const QList<QUrl>& urls);
    // One camera picture, decoded here; dropped silently when it fails or the list is full.
    void add(const QByteArray& data);

    // Prepares the request folder on the Desktop, then copies the message. On failure only `msg`
    // changes.
    void send(const ValSummary& summary);

private:
    void setMsg(ShownText msg);

    Env env_;
    int step_ = 0;
    ValAnswers answers_;
    QList<ValPhoto> photos_;
    ShownText msg_;
    std::optional<ValOutput> output_;
    bool showCamera_ = false;

    // One run per call; runs overlap and each one's photos land as it ends.
    Job<PhotoTools::Taken> intake_{this, JobAtQuit::drop, JobOverlap::eachEnds};
};

// The Mac's generation name from the system profiler's preferences; none exist here, so "".
QString cachedGenerationName();
