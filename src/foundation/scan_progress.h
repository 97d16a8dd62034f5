#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One weighted step of a long scan.
struct ScanPhase {
    QString id;    // stable key within its progress
    QString label; // shown while this phase runs, already translated
    QString done;  // short name in the list of phases
    double weight = 0;
    bool finished = false;

    bool operator==(const ScanPhase&) const = default;
};

// What a scan panel shows. The default value is a run that has not happened yet.
// Lives on the main thread with its owner; background work posts results instead of touching it.
struct ScanProgress {
    QList<ScanPhase> phases;
    std::optional<QDateTime> started;
    std::optional<double> fractionOverride;
    std::optional<QString> counter;

    bool operator==(const ScanProgress&) const = default;

    // Marks the first phase with this id as finished; an unknown id changes nothing.
    void finish(const QString& id);

    // 0...1: the measured fraction when given, else the finished phases' share of the weight.
    double fraction() const;

    // The label of the first unfinished phase, or the closing line when none is left.
    QString current() const;

    // A rough time-left text, or nothing while it cannot be judged.
    std::optional<QString> remaining(const QDateTime& now) const;
};
