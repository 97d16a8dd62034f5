/*
 * Supplies the title, symbol and guide text for each SellItem. Titles and symbols come from one
 * table looked up by raw value, so its rows must stay in enum order. allCases reads the item order
 * back from that same table.
 */
#include "security/sell_item.h"

#include "foundation/lang.h"

namespace {

struct ItemRow {
    SellItem item;
    const char* title;
    const char* icon;
};

// Titles are kept untranslated here and go through L when asked for, so they follow the interface
// language of the moment.
const std::array<ItemRow, kSellItemCount> kItemRows = {{
    {SellItem::backup, "Sao lưu dữ liệu", "clock.arrow.circlepath"},
    {SellItem::icloud, "Đăng xuất iCloud (Tài khoản Apple)", "person.crop.circle.badge.xmark"},
    {SellItem::findMy, "Tắt Tìm Mac", "location.slash.fill"},
    {SellItem::messages, "Đăng xuất iMessage & FaceTime", "message.fill"},
    {SellItem::appStore, "Đăng xuất App Store", "bag.fill"},
    {SellItem::bluetooth, "Bỏ ghép đôi thiết bị Bluetooth", "dot.radiowaves.left.and.right"},
    {SellItem::erase, "Xoá mọi nội dung và cài đặt", "eraser.fill"},
}};

const ItemRow& row(SellItem item)
{
    // There is no bounds check: the index is the enum's raw value, valid for the seven declared
    // items.
    return kItemRows[static_cast<size_t>(item)];
}

} // namespace

namespace SellItems {

const std::array<SellItem, kSellItemCount>& allCases()
{
    // Built once, on the first call, and reused afterwards.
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
        return L("Cắm ổ ngoài rồi chép dữ liệu sang bằng công cụ sao lưu của bạn (hoặc chép các thư mục cá "
                 "nhân). Có bản sao lưu thì chuyển dữ liệu sang máy mới rất nhanh.");
    case SellItem::icloud:
    case SellItem::findMy:
    case SellItem::messages:
    case SellItem::appStore:
        // The four Apple account items share one line saying they are for macOS only.
        return L("Không có trên máy này: mục này dành cho macOS.");
    case SellItem::bluetooth:
        return L("Mở phần Bluetooth trong cài đặt của máy, gỡ từng chuột, bàn phím, tai nghe… đã ghép đôi — "
                 "nhất là khi bạn giữ lại phụ kiện.");
    case SellItem::erase:
        break;
    }
    return L("Làm cuối cùng, sau khi đã gửi phiếu: xoá ổ và cài lại hệ điều hành từ USB cài đặt. {app} không "
             "tự xoá gì.");
}

} // namespace SellItems
