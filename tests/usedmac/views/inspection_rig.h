#pragma once

#include "../used_mac_fakes.h"

#include "views_support.h"

#include "usedmac/views/used_mac_view.h"

#include <QUrl>

#include <gtest/gtest.h>

// The main window's models with an inspection on a fake machine; the health scan returns `report`.
struct Rig {
    explicit Rig(HealthReport report)
        : state(
              HealthReport::placeholder(), nullptr,
              Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
              [report] { return report; }, defaults)
    {
        Lang::setEn(english);
        pages.addScreen(Screen::usedmac, [this](const ScreenContext& c) {
            return new UsedMacView({c.health, c.navigation, um, c.lock, c.monitor, c.defaults}, opener());
        });
    }

    // Records the addresses instead of starting a browser.
    UrlOpener opener()
    {
        return [this](const QUrl& url) { opened << url; };
    }

    // The first scan ends.
    void scan()
    {
        state.rescanHealth();
        ASSERT_TRUE(waitUntil([&] { return !state.reportIsPlaceholder(); }));
        um.setReport(state.report(), true);
        settle();
    }

    bool english = Lang::en();
    MemoryDefaults defaults;
    AppState state;
    FakeMachine machine;
    ModelRig rig{machine};
    UsedMacModel& um = rig.model;
    QList<QUrl> opened;
    Prefs prefs{defaults, nullptr, nullptr};
    ScreenRegistry pages = programPages();
    HealthWatch watch{defaults};
    ScreenContext context = screenContext(state, prefs, defaults, watch, pages);
};
