#include "security/sell_item.h"

#include "foundation/lang.h"

namespace {

struct ItemRow {
    SellItem item;
    const char* title;
    const char* icon;
};

const std::array<ItemRow, kSellItemCount> kItemRows = {{
    {SellItem::backup, "Sao lưu bằng Time Machine", "clock.arrow.circlepath"},
    {SellItem::icloud, "Đăng xuất iCloud (Tài khoản Apple)", "person.crop.circle.badge.xmark"},
    {SellItem::findMy, "Tắt Tìm Mac", "location.slash.fill"},
    {SellItem::messages, "Đăng xuất iMessage & FaceTime", "message.fill"},
    {SellItem::appStore, "Đăng xuất App Store", "bag.fill"},
    {SellItem::bluetooth, "Bỏ ghép đôi thiết bị Bluetooth", "dot.radiowaves.left.and.right"},
    {SellItem::erase, "Xoá mọi nội dung và cài đặt", "eraser.fill"},
}};

const ItemRow& row(SellItem item)
{
    return kItemRows[static_cast<size_t>(item)];
}

} // namespace

namespace SellItems {

const std::array<SellItem, kSellItemCount>& allCases()
{
    static const std::array<SellItem, kSellItemCount> all = [] {
        std::array<SellItem, kSellItemCount> out{};
        for (size_t i = 0; i < kItemRows.size(); ++i)
            out[i] = kItemRows[i].item;
        return out;
    }();
    return all;
}

QString title(SellItem item)
{
    return L(row(item).title);
}

QString icon(SellItem item)
{
    return QString::fromLatin1(row(item).icon);
}

QString guide(SellItem item)
{
    switch (item) {
    case SellItem::backup:
        return L("Cắm ổ ngoài, mở Cài đặt › Cài đặt chung › Time Machine, chọn ổ rồi bấm \"Sao lưu ngay\". "
                 "Có bản sao lưu thì chuyển dữ liệu sang máy mới rất nhanh.");
    case SellItem::icloud:
        return L("Cài đặt › [tên bạn] › Đăng xuất. Nhớ giữ lại bản sao dữ liệu iCloud khi được hỏi nếu cần.");
    case SellItem::findMy:
        return L("Cài đặt › [tên bạn] › iCloud › Tìm Mac › Tắt (cần mật khẩu Tài khoản Apple). Còn bật thì "
                 "người mua sẽ bị Khoá kích hoạt.");
    case SellItem::messages:
        return L("Mở Tin nhắn › Cài đặt › iMessage › Đăng xuất. Mở FaceTime › Cài đặt › Đăng xuất.");
    case SellItem::appStore:
        return L("Mở App Store › menu Cửa hàng › Đăng xuất.");
    case SellItem::bluetooth:
        return L("Cài đặt › Bluetooth: bấm (i) cạnh chuột, bàn phím, tai nghe… rồi chọn \"Quên thiết bị "
                 "này\" — nhất là khi bạn giữ lại phụ kiện.");
    case SellItem::erase:
        break;
    }
    return L("Làm cuối cùng, sau khi đã gửi phiếu: Cài đặt › Cài đặt chung › Chuyển hoặc đặt lại › Xoá mọi "
             "nội dung và cài đặt (máy chip Apple hoặc có chip T2). Máy Intel đời cũ: dùng Tiện ích ổ đĩa "
             "trong Recovery. {app} không tự xoá gì.");
}

} // namespace SellItems
