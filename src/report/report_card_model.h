#pragma once

#include "foundation/ink.h"
#include "perf/perf_store.h"

#include <QList>
#include <QString>

#include <optional>

struct HealthReport;

// What the health certificate says about one report and the latest speed and RAM tests, in the
// interface language of the moment. A level that is absent means the neutral colour.
struct ReportCardModel {
    struct Tile {
        QString value;
        QString label;
        std::optional<Level> level;
    };
    struct Row {
        QString label;
        QString value;
        bool emphasis = false;      // bold, in the level's colour
        std::optional<Level> level; // with emphasis only
    };
    // One part of the certificate as the report screen lists it: in it, or, where its figure is a
    // dash, not read.
    struct Content {
        QString text;
        bool read = true;
        QString mark; // "Có" when read, else "Không đọc được", or "Đang đọc…" before the first scan
    };

    QString title;       // "Giấy khám sức khoẻ Mac", or a neutral word for a model not known as a Mac
    QString byLine;      // under the title and again in the footer
    QString machineLine; // name · memory/capacity
    QString serialLine;  // masked serial · scan date
    QList<Tile> tiles;   // overall, battery (with a battery only), SSD
    QString unreadNote;  // under the tiles when there is no score: why; empty otherwise
    QList<Row> rows;
    QList<Content> contents; // machine, battery, SSD, overall score
    QString footerNote;
    QString downloadLead; // followed by the domain
    QString domain;

    static ReportCardModel make(const HealthReport& report, const std::optional<PerfRecord>& lastSSD,
                                const std::optional<PerfRecord>& lastRAM);
    // The parts as listed until the first scan ends: each one is being read, the battery's named
    // whether or not the machine turns out to have one.
    static QList<Content> readingContents();

    // Severity of the overall score (80 and above ok, 60 to 79 warn) and of battery health (the
    // same bands; an installed battery whose health is unread has none and shows neutral).
    static Level scoreLevel(std::int64_t score);
    static std::optional<Level> healthLevel(std::optional<std::int64_t> health);
};
