/*
 * Checks shell views one at a time, using in-memory defaults and stubbed services. The settings
 * window must reflect the stored preferences, write back every choice and call its hooks, and
 * neither it nor the gear panel may mention macOS in either language. The about view must send
 * each button to its own callback, share-image names must shrink to a single file name, and the
 * tray item must redraw its icon only when the alert state changes, with a dot drawn in the alert
 * lines' colour.
 */
#include "foundation/build_settings.h"
#include "foundation/lang.h"
#include "foundation/maker_links.h"
#include "kit/theme.h"
#include "kit/views/green_button.h"
#include "kit/views/mini_switch.h"
#include "kit/views/segmented.h"
#include "kit/views/text_label.h"
#include "platform/user_defaults.h"
#include "shell/alert_lines_rules.h"
#include "shell/prefs.h"
#include "shell/shell_services.h"
#include "shell/views/about_view.h"
#include "shell/views/settings_panel.h"
#include "shell/views/settings_window_view.h"
#include "shell/views/share_image.h"
#include "shell/views/status_item.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSystemTrayIcon>

TEST(SettingsWindowView, ShowsAndChangesTheSettings)
{
    MemoryDefaults store;
    // Vietnamese is stored before Prefs is built, so the view should open with that language
    // selected.
    store.setValue(Prefs::kLanguage.key(), QStringLiteral("vi"));
    Prefs prefs(store, nullptr, nullptr);
    prefs.setLook(AppLook::dark);
    std::optional<bool> stored;
    int onboarding = 0;
    ShellServices services;
    // Each stub stands in for a system query or setting, so the test touches no real notification
    // or login state.
    services.notify = [] { return false; };
    services.setNotify = [&](bool on) { stored = on; };
    services.loginStatus = [] { return QStringLiteral("Đang bật"); };

    SettingsWindowView view(prefs, services, [&] { ++onboarding; });
    // Appearance segment 2 is the dark choice set just above; language segment 1 is the stored
    // Vietnamese.
    EXPECT_EQ(view.appearanceSelector()->selected(), 2);
    EXPECT_EQ(view.languageSelector()->selected(), 1);
    EXPECT_FALSE(view.notifySwitch()->isOn());
    // The login line puts the program name and loginStatus's result before a fixed hint about
    // where to change it.
    EXPECT_EQ(
        view.loginLine()->text(),
        QStringLiteral("Kelvaro: Đang bật. Bật/tắt trong phần ứng dụng khởi động của cài đặt màn hình nền."));
    // The no-tray line appears only when the view is told there is no tray, as the next test does
    // by passing false.
    EXPECT_EQ(view.noTrayLine(), nullptr);

    view.notifySwitch()->click();
    EXPECT_EQ(stored, true);
    view.onboardingButton()->click();
    EXPECT_EQ(onboarding, 1);
    // Language segment 2 is English; choosing it switches the global language at once and stores
    // "en".
    view.languageSelector()->segment(2)->click();
    EXPECT_TRUE(Lang::en());
    EXPECT_EQ(store.stringValue(Prefs::kLanguage.key()), QStringLiteral("en"));
    view.languageSelector()->segment(1)->click();
    EXPECT_FALSE(Lang::en());
    // Appearance segment 1 is light; it is stored and the global ink switches off dark.
    view.appearanceSelector()->segment(1)->click();
    EXPECT_EQ(store.stringValue(Prefs::kAppearance.key()), QStringLiteral("light"));
    EXPECT_FALSE(Ink::dark());

    // Without hooks: notifications read as on, the login line as unknown, the button does nothing.
    SettingsWindowView bare(prefs, ShellServices{}, {});
    EXPECT_TRUE(bare.notifySwitch()->isOn());
    EXPECT_TRUE(bare.loginLine()->text().startsWith(QStringLiteral("Kelvaro: —.")));
    bare.onboardingButton()->click();
    // The bare view had no onboarding hook, so the count stays at the single click from the first
    // view.
    EXPECT_EQ(onboarding, 1);
}

TEST(SettingsWindowView, BothLanguagesPointToThisSystemsSettings)
{
    // No text names a macOS setting that does not exist here, in either language.
    MemoryDefaults store;
    Prefs prefs(store, nullptr, nullptr);
    for (const bool english : {false, true}) {
        Lang::setEn(english);
        ShellServices services;
        services.loginStatus = [] { return QStringLiteral("—"); };
        // The false fourth argument says there is no tray, so the no-tray line must be present.
        SettingsWindowView view(prefs, services, {}, false);
        QStringList texts;
        for (const TextLabel* label : view.findChildren<TextLabel*>())
            texts << label->text();
        // The gear panel's labels go into the same list, so neither place may name macOS.
        SettingsPanel gear(prefs);
        for (const TextLabel* label : gear.findChildren<TextLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.filter(QStringLiteral("macOS")).isEmpty())
            << english << ": " << texts.filter(QStringLiteral("macOS")).join(u'\n').toStdString();
        ASSERT_NE(view.noTrayLine(), nullptr);
        EXPECT_EQ(view.noTrayLine()->text(),
                  english
                      ? QStringLiteral("No system tray here: no menu-bar icon, popover or live figures; "
                                       "closing the main window quits Kelvaro.")
                      : QStringLiteral("Không có khay hệ thống: không có biểu tượng, cửa sổ nhỏ và số liệu "
                                       "trực tiếp trên thanh menu; đóng cửa sổ chính sẽ thoát Kelvaro."));
        // "Xem lại" means the care results' "Review" elsewhere; here it opens the pages again.
        EXPECT_EQ(view.onboardingButton()->title(), english ? QStringLiteral("Show again") : u8("Xem lại"));
    }
    // Leaves the language Vietnamese for later tests.
    Lang::setEn(false);
}

TEST(AboutView, EachButtonOpensItsOwnPlace)
{
    QList<QUrl> opened;
    int chats = 0;
    // Both actions go through the callbacks given, so nothing outside the process is opened.
    AboutView view([&] { ++chats; }, [&](const QUrl& url) { opened << url; });
    view.siteButton()->click();
    view.catalogLink()->click();
    view.chatButton()->click();
    EXPECT_EQ(chats, 1);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], makerSiteURL());
    EXPECT_EQ(opened[1], MakerLinks::appsPage());
    // The apps page link carries these tracking parameters in its query.
    EXPECT_EQ(opened[1].query(), QStringLiteral("utm_source=kelvaro&utm_medium=app"));
    // The chat tooltip shows the phone number compiled in through KELVARO_SHOP_PHONE.
    EXPECT_TRUE(view.chatButton()->toolTip().contains(QStringLiteral(KELVARO_SHOP_PHONE)));
}

TEST(ShareImage, TheNameStaysOneFileInTheFolder)
{
    struct Case {
        QString translated;
        QString base;
    };
    // Folder parts, separators, control characters and leading dots are removed, and a name with
    // nothing usable left falls back to "Kelvaro"; for example "../../etc/Kelvaro-87.png" loses
    // its slashes, dots and extension and becomes "etcKelvaro-87", while " . .png" and ".." leave
    // nothing and fall back.
    const std::vector<Case> cases = {
        {QStringLiteral("Kelvaro-87-diem.png"), QStringLiteral("Kelvaro-87-diem")},
        {QStringLiteral("../../etc/Kelvaro-87.png"), QStringLiteral("etcKelvaro-87")},
        {QStringLiteral("a\\b\nc.png"), QStringLiteral("abc")},
        {QStringLiteral("/.png"), QStringLiteral("png")},
        {QStringLiteral(" . .png"), QStringLiteral("Kelvaro")},
        {QStringLiteral(".."), QStringLiteral("Kelvaro")},
        {QStringLiteral("score"), QStringLiteral("score")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShareImage::baseNameFrom(c.translated), c.base) << c.translated.toStdString();
    Lang::setEn(false);
    // In Vietnamese a score of 87 gives the same base name as the first case above.
    EXPECT_EQ(ShareImage::baseName(87), QStringLiteral("Kelvaro-87-diem"));
}

TEST(StatusItem, TheTrayIsRedrawnOnlyOnAChange)
{
    MemoryDefaults store;
    Prefs prefs(store, nullptr, nullptr);
    StatusItem item(prefs);
    item.setTitle(statusTitle({}, QStringLiteral("CPU 1%")));
    // The icon's cache key changes only when a new image is set, so equal keys mean no redraw.
    const qint64 quiet = item.tray()->icon().cacheKey();
    // A new figure every tick changes the tooltip and leaves the image alone.
    item.setTitle(statusTitle({}, QStringLiteral("CPU 2%")));
    EXPECT_EQ(item.tray()->icon().cacheKey(), quiet);
    EXPECT_EQ(item.tray()->toolTip(), QStringLiteral("CPU 2%"));
    // The first alert changes the image, and so the key.
    item.setTitle(statusTitle({{Level::bad, QStringLiteral("x")}}, QStringLiteral("CPU 2%")));
    const qint64 alert = item.tray()->icon().cacheKey();
    EXPECT_NE(alert, quiet);
    // Another alert of the same level keeps the image but adds its text to the tooltip on a new
    // line.
    item.setTitle(statusTitle({{Level::bad, QStringLiteral("y")}}, QStringLiteral("CPU 2%")));
    EXPECT_EQ(item.tray()->icon().cacheKey(), alert);
    EXPECT_EQ(item.tray()->toolTip(), QStringLiteral("CPU 2%\ny"));
}

TEST(StatusItem, TheTrayImageCarriesTheDot)
{
    const QImage quiet = StatusItem::image(statusTitle({}, QStringLiteral("CPU 1%")), false, 2.0);
    const QImage bad = StatusItem::image(
        statusTitle({{Level::bad, QStringLiteral("x")}}, QStringLiteral("CPU 1%")), true, 2.0);
    // At a device pixel ratio of 2.0 the image is 36 by 36 pixels.
    EXPECT_EQ(quiet.size(), QSize(36, 36));
    // Pixel (29, 29) lies in the lower-right corner where the dot is drawn.
    EXPECT_EQ(quiet.pixelColor(29, 29).alpha(), 0); // no dot in the corner
    const QColor dot = bad.pixelColor(29, 29);
    EXPECT_EQ(dot.red(), 255);
    EXPECT_LT(dot.green(), 80);
}

// The tray's dot and the popover's alert dot of the same alert are one colour, in either panel.
TEST(StatusItem, TheTrayDotHasTheAlertLinesColour)
{
    // Every pairing of level and panel shade is checked, so the dot's colour must not depend on
    // the panel.
    for (const Level level : {Level::warn, Level::bad})
        for (const bool darkPanel : {false, true}) {
            const QImage tray = StatusItem::image(
                statusTitle({{level, QStringLiteral("x")}}, QStringLiteral("CPU 1%")), darkPanel, 2.0);
            EXPECT_EQ(tray.pixelColor(29, 29).rgba(), AlertLinesRules::dotColor(level).rgba())
                << int(level) << " dark " << darkPanel;
        }
}
