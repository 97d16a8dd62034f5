/*
 * Builds the settings window's content from top to bottom: a header, then titled cards made by
 * section around stacks of controls and wrapped notes. The appearance and language selectors come
 * from the settings panel's factories. The onboarding button, the notification switch and the
 * login line are wired to the callbacks in ShellServices; each callback may be empty and is
 * checked before use. The notification switch is also kept in step with the setting when something
 * else changes it.
 */
#include "shell/views/settings_window_view.h"

#include "foundation/lang.h"
#include "kit/views/green_button.h"
#include "kit/views/mini_switch.h"
#include "kit/views/segmented.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "shell/shell_services.h"
#include "shell/views/settings_panel.h"
#include "shell/views/window_colors.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

TextLabel* note(const QString& text, qreal size)
{
    TextStyle style{size, QFont::Normal, WindowColors::secondary()};
    style.wrap = true;
    return new TextLabel(text, style);
}

QWidget* stack(std::initializer_list<QWidget*> items, int spacing)
{
    auto* w = new QWidget;
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    // A widget whose horizontal policy is Fixed is aligned left so it keeps its size; any other
    // gets no alignment and fills the stack's width.
    for (QWidget* item : items)
        box->addWidget(item, 0,
                       item->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed ? Qt::AlignLeft
                                                                                   : Qt::Alignment());
    return w;
}

QWidget* header()
{
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new SymbolLabel(QStringLiteral("gearshape.fill"), 20, WindowColors::green()), 0,
                   Qt::AlignVCenter);
    // The text stack takes stretch 1, so it fills the row beside the icon.
    row->addWidget(stack({new TextLabel(L("Cài đặt"), 18, QFont::Bold, WindowColors::title()),
                          new TextLabel(L("{app} · {by}"), 11.5, QFont::Normal, WindowColors::secondary())},
                         1),
                   1, Qt::AlignVCenter);
    return w;
}

} // namespace

QWidget* SettingsWindowView::section(const QString& title, QWidget* content)
{
    // Each card has corner radius 12 and the window's card colours, with its title above the
    // content in the secondary colour.
    auto* card = new OutlinedBox(12, WindowColors::cardFill(), WindowColors::cardBorder());
    auto* box = new QVBoxLayout(card);
    box->setContentsMargins(14, 14, 14, 14);
    box->setSpacing(8);
    box->addWidget(new TextLabel(title, 12, QFont::DemiBold, WindowColors::secondary()));
    box->addWidget(content);
    return card;
}

SettingsWindowView::SettingsWindowView(Prefs& prefs, const ShellServices& services,
                                       const std::function<void()>& showOnboarding, bool trayAvailable,
                                       QWidget* parent)
    : FilledBackground(WindowColors::background(), parent)
{
    // The cards never scroll: the view grows taller than its 620 points when its texts need it.
    setFixedWidth(kWidth);
    setMinimumHeight(kHeight);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(22, 34, 22, 20);
    box->setSpacing(16);
    box->addWidget(header());

    // The selector is built without a parent; adding it to a stack's layout reparents it.
    appearance_ = makeAppearanceSelector(prefs);
    box->addWidget(
        section(L("Giao diện"),
                stack({appearance_, note(L("Tự động = theo cài đặt hệ thống. Đổi có hiệu lực ngay cho "
                                           "cửa sổ và thanh menu."),
                                         11)},
                      8)));

    language_ = makeLanguageSelector(prefs);
    box->addWidget(section(L("Ngôn ngữ"), stack({language_}, 0)));

    auto* intro = new QWidget;
    auto* introRow = new QHBoxLayout(intro);
    introRow->setContentsMargins(0, 0, 0, 0);
    introRow->addWidget(note(L("Xem lại 5 trang giới thiệu {app}."), 11.5), 1, Qt::AlignVCenter);
    onboarding_ = new GreenButton(L(LContext("onboarding"), "Xem lại"), true);
    introRow->addWidget(onboarding_, 0, Qt::AlignVCenter);
    // The callback is captured by value, so the button still works after the constructor's
    // argument is gone; an empty one makes the click do nothing.
    connect(onboarding_, &QAbstractButton::clicked, this, [showOnboarding] {
        if (showOnboarding)
            showOnboarding();
    });
    box->addWidget(section(L("Giới thiệu tính năng"), intro));

    // Without a getter the switch starts on.
    const bool notifyOn = services.notify ? services.notify() : true;
    notify_ = new MiniSwitch(notifyOn, L("Gửi thông báo khi có vấn đề"));
    // The setter is copied out of services so the lambda does not depend on the services object
    // outliving the constructor.
    const auto setNotify = services.setNotify;
    connect(notify_, &QAbstractButton::toggled, this, [setNotify](bool on) {
        if (setNotify)
            setNotify(on);
    });
    // The battery reminder switch flips the same setting: follow it.
    if (services.followAlerts && services.notify)
        services.followAlerts(this, [sw = notify_, notify = services.notify] {
            // Blocking the switch's signals keeps setOn from firing toggled, so following the
            // setting never writes it back through setNotify.
            const QSignalBlocker quiet(sw);
            sw->setOn(notify());
        });
    box->addWidget(
        section(L("Cảnh báo sức khoẻ"),
                stack({notify_, note(L("Kiểm tra nhẹ mỗi giờ: ổ gần đầy, SSD hao mòn, pin cần thay, máy "
                                       "nóng lâu. Tối đa 1 thông báo mỗi ngày cho mỗi loại. Chấm màu trên "
                                       "thanh menu luôn hiện."),
                                     11)},
                      6)));

    // Without a status source the line reads a dash.
    const QString status = services.loginStatus ? services.loginStatus() : QStringLiteral("—");
    login_ =
        note(L("{app}: %@. Bật/tắt trong phần ứng dụng khởi động của cài đặt màn hình nền.", status), 11.5);
    box->addWidget(section(L("Khởi động khi đăng nhập"), login_));
    // The stretch takes the spare height, so the no-tray line, when added, sits at the bottom of a
    // view taller than its content.
    box->addStretch(1);
    // Without a tray, nothing but the main window leads into the program: say why closing it quits.
    if (!trayAvailable) {
        noTray_ = note(L("Không có khay hệ thống: không có biểu tượng, cửa sổ nhỏ và số liệu trực tiếp trên "
                         "thanh menu; đóng cửa sổ chính sẽ thoát {app}."),
                       11);
        box->addWidget(noTray_);
    }
}
