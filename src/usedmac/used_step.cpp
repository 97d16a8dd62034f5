/*
 * Holds the fixed table of the fifteen inspection steps and answers the step texts from it.
 * kStepRows has one row per step in the enum's order, and stepRow indexes it by raw value, so the
 * table order and the enum order must stay equal. allCases is built from the same table. Titles
 * and labels go through L at the time of asking, while guide composes per-machine texts: serial
 * lookup advice, and Mac or non-Mac, macOS or other wording.
 */
#include "usedmac/used_step.h"

#include "foundation/lang.h"
#include "security/lock_rules.h"

namespace {

// One table entry: the step plus its title, symbol name and dovrek label as raw C strings,
// converted only when asked for.
struct StepRow {
    UsedStep step;
    const char* title;
    const char* icon;
    const char* dovrek;
};

// The hyphen of "Wi‑Fi" is U+2011.
const std::array<StepRow, kUsedStepCount> kStepRows = {{
    {UsedStep::info, "Thông tin máy", "info.circle.fill", "Bước 3"},
    {UsedStep::lock, "iCloud, Tìm Mac & MDM", "lock.icloud.fill", "Bước 1–2"},
    {UsedStep::serial, "Serial khớp nhau", "number", "Bước 3"},
    {UsedStep::battery, "Pin", "battery.75", "Bước 4"},
    {UsedStep::display, "Màn hình — điểm chết", "display", "Bước 5"},
    {UsedStep::keyboard, "Bàn phím", "keyboard", "Bước 6"},
    {UsedStep::trackpad, "Trackpad & bấm", "hand.point.up.left.fill", "Bước 6"},
    {UsedStep::ports, "Cổng kết nối & sạc", "cable.connector", "Bước 7"},
    {UsedStep::speakers, "Loa trái / phải", "speaker.wave.2.fill", "Bước 8"},
    {UsedStep::mic, "Micro", "mic.fill", "Bước 8"},
    {UsedStep::camera, "Camera", "camera.fill", "Bước 8"},
    {UsedStep::wireless, "Wi‑Fi & Bluetooth", "wifi", "Bước 8"},
    {UsedStep::thermal, "Nhiệt độ & quạt", "thermometer.medium", "Bước 9"},
    {UsedStep::diagnostics, "Apple Diagnostics", "stethoscope", "Bước 10"},
    {UsedStep::body, "Vỏ máy", "laptopcomputer", "Bước 11"},
}};

// Indexes by raw value with no check, so row i must hold step i. The table keeps this for all
// fifteen, from info at 0 to body at 14.
const StepRow& stepRow(UsedStep step)
{
    return kStepRows[static_cast<size_t>(step)];
}

// Where the serial is looked up: Apple's page is named only where it is offered.
QString serialLookup(const MachineInfo& machine)
{
    // Three cases, checked in order. With no serial read, the user is sent to compare the labels
    // on the machine and box. A serial for which LockRules offers no coverage gets the maker's
    // site. Otherwise Apple's coverage host is named.
    if (machine.serial.isEmpty())
        return L("{app} không đọc được serial trên máy này: so serial dưới đáy máy với serial trên hộp.");
    if (!LockRules::coverageOffered(machine))
        return L("Tra bảo hành trên trang của hãng sản xuất máy.");
    return L("Nhập serial vào %@ để xem đúng đời máy và bảo hành.", UsedSteps::coverageHost());
}

} // namespace

namespace UsedSteps {

const std::array<UsedStep, kUsedStepCount>& allCases()
{
    // Copied from the table once, on first call, so allCases lists the steps in the table's order.
    static const std::array<UsedStep, kUsedStepCount> all = [] {
        std::array<UsedStep, kUsedStepCount> out{};
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = kStepRows[i].step;
        return out;
    }();
    return all;
}

QString title(UsedStep step, const MachineInfo& machine)
{
    // For diagnostics, a Mac gets the table title as written, not passed through L, and any other
    // machine gets a start-up RAM test title.
    if (step == UsedStep::diagnostics)
        return machine.isMac() ? QString::fromUtf8(stepRow(step).title) : L("Thử RAM lúc khởi động");
    return L(stepRow(step).title);
}

QString icon(UsedStep step)
{
    // Symbol names are plain ASCII, so Latin-1 conversion is enough.
    return QString::fromLatin1(stepRow(step).icon);
}

QString dovrek(UsedStep step)
{
    return L(stepRow(step).dovrek);
}

QString coverageHost()
{
    return QStringLiteral("checkcoverage.apple.com");
}

QString guide(UsedStep step, const MachineInfo& machine)
{
    switch (step) {
    case UsedStep::info:
        return L(
            "{app} tự đọc cấu hình. Đối chiếu với lời quảng cáo của người bán (đời máy, chip, RAM, SSD).");
    case UsedStep::lock:
        return L(
            "Lỗi nghiêm trọng — kiểm tra đầu tiên. Máy bạn mua không được đăng nhập Tài khoản Apple, Tìm Mac "
            "phải tắt và không bị công ty quản lý (MDM). Gặp một trong các lỗi này thì đừng mua, không cần "
            "kiểm tra tiếp.");
    case UsedStep::serial:
        // The fixed serial rule, then a space, then the lookup advice that depends on the machine.
        return L("Serial trong máy phải trùng serial in dưới đáy máy và trên hộp.") + u' ' +
               serialLookup(machine);
    case UsedStep::battery:
        return L(
            "Dung lượng tối đa ≥ 85%: tốt · 80–85%: dùng được, nên bớt giá · dưới 80%: tính thêm tiền thay "
            "pin. Mỗi đời máy có định mức chu kỳ sạc riêng — xem ở bảng bên dưới.");
    case UsedStep::display:
        return L(
            "Bấm \"Bắt đầu\" để phủ toàn màn hình từng màu: đỏ, xanh lá, xanh dương, trắng, đen. Bấm chuột "
            "hoặc phím cách để chuyển màu, Esc để thoát. Kéo độ sáng tối đa, soi điểm chết (chấm đứng yên), "
            "hở sáng mép, ám vàng, bong lớp phủ. Gập mở bản lề vài lần xem có chớp không.");
    case UsedStep::keyboard:
        return L(
            "Gõ lần lượt TỪNG phím — phím nhận được sáng xanh, phím chưa nhận viền cam. Gõ đủ mọi phím chữ "
            "và số thì tự Đạt. Phím bấm không lên: bấm vào phím đó trên sơ đồ rồi chọn \"Phím này bị "
            "liệt\". Hàng F1–F12: giữ fn khi bấm.");
    case UsedStep::trackpad:
        return L(
            "Thử trong ô bên dưới: bấm, bấm đúp, bấm 2 ngón (chuột phải), cuộn 2 ngón — đủ 4 thao tác là tự "
            "Đạt. Thử thêm: chụm/mở 2 ngón; nhấn mạnh (Force Click) phải thấy rung nhẹ.");
    case UsedStep::ports:
        return L(
            "Cắm sạc lần lượt vào TỪNG cổng USB‑C/MagSafe — máy phải nhận sạc. Cắm USB/ổ cứng vào từng "
            "cổng — thiết bị mới cắm sẽ hiện ở danh sách bên dưới. Thử tai nghe 3,5 mm và màn hình ngoài "
            "nếu có.");
    case UsedStep::speakers:
        return L("Bấm Loa trái rồi Loa phải — âm thanh phải phát đúng bên, không rè. Tăng âm lượng tối đa để "
                 "nghe rè.");
    case UsedStep::mic:
        // Only where macOS runs does the text mention the permission question.
        if (!machine.runsMacOS())
            return L("Bấm \"Bật micro\", nói to vào máy — thanh mức âm nhảy theo giọng nói, vượt vạch thì tự "
                     "Đạt.");
        return L("Bấm \"Bật micro\" (macOS sẽ hỏi quyền), nói to vào máy — thanh mức âm nhảy theo giọng nói, "
                 "vượt vạch thì tự Đạt.");
    case UsedStep::camera:
        if (!machine.runsMacOS())
            return L(
                "Bấm \"Bật camera\". Có khung hình thì tự Đạt — bạn nhìn lại: hình phải rõ, không sọc, đèn "
                "xanh cạnh camera sáng; mờ/sọc thì bấm Lỗi.");
        return L(
            "Bấm \"Bật camera\" (macOS sẽ hỏi quyền). Có khung hình thì tự Đạt — bạn nhìn lại: hình phải "
            "rõ, không sọc, đèn xanh cạnh camera sáng; mờ/sọc thì bấm Lỗi.");
    case UsedStep::wireless:
        return L(
            "Wi‑Fi và Bluetooth phải bật được. Kết nối thử một mạng Wi‑Fi và một thiết bị Bluetooth (tai "
            "nghe, chuột).");
    case UsedStep::thermal:
        return L(
            "Cho máy chạy nặng vài phút (xem video 4K, mở nhiều tab). Lúc chạy nặng, CPU dưới khoảng 95°C "
            "và quạt không kêu lạch cạch là bình thường.");
    case UsedStep::diagnostics:
        // Keyed on isMac, not runsMacOS: any non-Mac gets RAM test advice in place of Apple's
        // start-up test keys.
        if (!machine.isMac())
            return L("Máy không phải Mac không có bài thử phần cứng dựng sẵn của Apple: chạy một bài thử RAM "
                     "lúc khởi động máy (ví dụ memtest86+) và ghi lại lỗi nếu có.");
        return L("Tắt máy. Mac chip Apple: giữ nút nguồn tới khi hiện Tuỳ chọn, rồi nhấn ⌘ D. Mac Intel: bật "
                 "máy và giữ phím D. Chờ 2–5 phút; ghi lại mã lỗi nếu có (ví dụ PPT = pin, NDC = camera).");
    case UsedStep::body:
        return L(
            "Soi các ốc đáy có bị toét, keo quanh màn hình, vết cấn móp, bản lề lỏng, cao su đáy. Dấu hiệu "
            "\"mở bụng\" thì hỏi rõ đã sửa gì.");
    }
    // Reached only for a value outside the enum's cases, since every case above returns.
    return {};
}

} // namespace UsedSteps
