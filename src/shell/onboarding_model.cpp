/*
 * Lists the onboarding pages and tracks which page is shown and the direction of the last move,
 * for the view to animate. The page count is fixed at construction from all(). needsShow and
 * markSeen compare the major version stored in the defaults with the current one to decide whether
 * onboarding appears.
 */
#include "shell/onboarding_model.h"

#include "kit/theme.h"
#include "platform/user_defaults.h"
#include "shell/app_info.h"

// The first page has no symbol and uses the theme's green; the others name a symbol and build
// their colour from components between 0 and 1. The {app} and {by} placeholders stay in the texts
// as written.
QList<OnboardingPage> OnboardingPage::all()
{
    const auto rgb = [](float r, float g, float b) { return QColor::fromRgbF(r, g, b); };
    return {
        {std::nullopt, Theme::green(), QStringLiteral("Chào mừng đến {app}"),
         QStringLiteral("Dọn máy, theo dõi pin – ổ SSD và kiểm tra máy cũ — trong một ứng dụng gọn nhẹ."),
         QStringLiteral("{app} · {by}")},
        {QStringLiteral("sparkles"), rgb(0.13f, 0.68f, 0.45f), QStringLiteral("Dọn máy gọn, bạn duyệt trước"),
         QStringLiteral(
             "Bấm Chăm sóc máy để tìm rác, file lớn và app ít dùng. Bạn duyệt trước, rồi mới chuyển "
             "vào Thùng rác — khôi phục được."),
         std::nullopt},
        {QStringLiteral("internaldrive.fill"), rgb(0.10f, 0.62f, 0.62f),
         QStringLiteral("Biết rõ pin và ổ SSD"),
         QStringLiteral(
             "Theo dõi độ chai pin, S.M.A.R.T. (ổ tự chẩn đoán) và tốc độ SSD, kiểm tra RAM. CPU, RAM, "
             "nhiệt độ hiện ngay trên thanh menu."),
         std::nullopt},
        {QStringLiteral("checkmark.shield.fill"), rgb(0.20f, 0.60f, 0.30f),
         QStringLiteral("Mua Mac cũ yên tâm hơn"),
         QStringLiteral(
             "Kiểm tra khoá iCloud, máy công ty (MDM) — phát hiện được nhiều kiểu đã bị vượt khoá —, "
             "bàn phím, màn hình, loa, camera… rồi xuất phiếu."),
         std::nullopt},
        {QStringLiteral("bubble.left.and.bubble.right.fill"), rgb(0.00f, 0.55f, 0.50f),
         QStringLiteral("Định giá nhanh qua Zalo"),
         QStringLiteral("Gửi cấu hình và ảnh tình trạng máy cho Quenmart qua Zalo, chỉ khi bạn bấm gửi."),
         QStringLiteral("Riêng tư: {app} không tự gửi dữ liệu nào ra khỏi máy.")},
    };
}

OnboardingModel::OnboardingModel(QObject* parent)
    : Observable(parent), count_(int(OnboardingPage::all().size()))
{
}

void OnboardingModel::setPage(int page, bool forward)
{
    forward_ = forward;
    page_ = page;
    Q_EMIT changed();
}

// On the last page, next calls onFinish instead of moving, and does nothing if onFinish is unset.
void OnboardingModel::next()
{
    if (page_ < count_ - 1)
        setPage(page_ + 1, true);
    else if (onFinish)
        onFinish();
}

void OnboardingModel::back()
{
    if (page_ > 0)
        setPage(page_ - 1, false);
}

// An out-of-range index is ignored. The move counts as forward only when i lies after the current
// page, so showing the current page again re-emits with forward set to false.
void OnboardingModel::show(int i)
{
    if (i < 0 || i >= count_)
        return;
    setPage(i, page_ < i);
}

// Keeps the first two non-empty parts: "2.3.1" gives "2.3", "2" gives "2", and "1..4" gives "1.4".
QString OnboardingModel::majorOf(const QString& version)
{
    const QStringList parts = version.split(u'.', Qt::SkipEmptyParts);
    return parts.mid(0, 2).join(u'.');
}

QString OnboardingModel::major()
{
    return majorOf(AppInfo::version());
}

// Onboarding shows when nothing is stored or the stored value differs, so going from 2.3.1 to
// 2.3.2 does not show it again, while 2.4 does.
bool OnboardingModel::needsShow(const UserDefaults& defaults, const QString& major)
{
    const std::optional<QString> seen = kSeen.stored(defaults);
    return !seen || *seen != major;
}

void OnboardingModel::markSeen(UserDefaults& defaults, const QString& major)
{
    kSeen.write(defaults, major);
}
