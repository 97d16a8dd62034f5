#include "foundation/lang.h"
#include "literal_reader.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QHash>

namespace {

const QString kEnglishTable = QStringLiteral(KELVARO_SOURCE_DIR "/resources/translations/en.strings");

// Mac applications, keys and settings that this desktop does not have.
const QStringList kMacNames = {
    QStringLiteral("Finder"),
    QStringLiteral("AirDrop"),
    QStringLiteral("⌘"),
    QStringLiteral("Time Machine"),
    QStringLiteral("Apple Diagnostics"),
    QStringLiteral("System Settings"),
    QStringLiteral("Cài đặt hệ thống"),
    QStringLiteral("Cài đặt ›"),
};

// Texts that keep a Mac name, by their Vietnamese text, and why.
const QHash<QString, QString> kAllowed = {
    {QStringLiteral("Tắt máy. Mac chip Apple: giữ nút nguồn tới khi hiện Tuỳ chọn, rồi nhấn ⌘ D. Mac Intel: "
                    "bật máy và giữ phím D. Chờ 2–5 phút; ghi lại mã lỗi nếu có (ví dụ PPT = pin, NDC = "
                    "camera)."),
     QStringLiteral("the inspection's guide for the Mac being checked")},
    {QStringLiteral("Làm bước này cuối cùng: Apple Diagnostics cần khởi động lại máy. Hãy xuất PDF trước — "
                    "kết quả chưa được lưu cho tới khi bạn xuất."),
     QStringLiteral("the inspection's guide for the Mac being checked")},
    {QStringLiteral("Thêm: serial, cổng sạc, Apple Diagnostics, vỏ máy — ở danh sách bên trái."),
     QStringLiteral("names the inspection's own steps")},
    {QStringLiteral("Kiểm tra thêm Cài đặt hệ thống › Cài đặt chung › Quản lý thiết bị: không được có hồ sơ "
                    "của tổ chức lạ."),
     QStringLiteral("a buyer's reminder about the Mac being bought")},
    {QStringLiteral("Chưa cài Time Machine"),
     QStringLiteral("said only when the Time Machine tool answers; without the tool another text is shown")},
    {QStringLiteral("AirDrop, Tin nhắn…"),
     QStringLiteral("the share method, shown only where a share sheet exists")},
    {QStringLiteral("Chia sẻ phiếu qua AirDrop, Tin nhắn hoặc app khác"),
     QStringLiteral("the share method, shown only where a share sheet exists")},
    {QStringLiteral("Chọn AirDrop, Tin nhắn hoặc app khác trong bảng chia sẻ."),
     QStringLiteral("the share method, shown only where a share sheet exists")},
    {QStringLiteral("Chưa có quyền micro — bật tại Cài đặt › Quyền riêng tư & Bảo mật › Micrô."),
     QStringLiteral("said only where the system asks before a capture; this desktop never refuses")},
    {QStringLiteral("Chưa có quyền camera — bật tại Cài đặt › Quyền riêng tư & Bảo mật › Camera."),
     QStringLiteral("said only where the system asks before a capture; this desktop never refuses")},
};

QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool allowed(const QString& text)
{
    for (auto i = kAllowed.cbegin(); i != kAllowed.cend(); ++i)
        if (composed(i.key()) == composed(text))
            return true;
    return false;
}

QStringList macNamesIn(const QString& text)
{
    QStringList found;
    for (const QString& name : kMacNames)
        if (text.contains(name))
            found.append(name);
    return found;
}

// The Mac names in the texts of one key that the key may not keep.
QStringList unallowedMacNames(const QString& key, const QString& texts)
{
    return allowed(key) ? QStringList() : macNamesIn(texts);
}

} // namespace

TEST(DesktopTexts, NoShownTextNamesAMacApplicationKeyOrSetting)
{
    const TranslationTable table = Lang::load(kEnglishTable);
    ASSERT_FALSE(table.isEmpty());
    for (auto i = table.cbegin(); i != table.cend(); ++i)
        EXPECT_EQ(unallowedMacNames(i.key(), i.key() + u'\n' + i.value()), QStringList())
            << i.key().toStdString();

    QDirIterator files(QStringLiteral(KELVARO_SOURCE_DIR "/src"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int checked = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        for (const QString& text : LiteralReader(QString::fromUtf8(readAll(path))).texts()) {
            ++checked;
            EXPECT_EQ(unallowedMacNames(text, text), QStringList())
                << path.toStdString() << ": " << text.toStdString();
        }
    }
    EXPECT_GT(checked, 100);
}

TEST(DesktopTexts, EveryAllowedTextStillNamesAMacThing)
{
    const TranslationTable table = Lang::load(kEnglishTable);
    QHash<QString, QString> byComposedKey;
    for (auto i = table.cbegin(); i != table.cend(); ++i)
        byComposedKey.insert(composed(i.key()), i.value());
    for (auto i = kAllowed.cbegin(); i != kAllowed.cend(); ++i) {
        const QString key = composed(i.key());
        ASSERT_TRUE(byComposedKey.contains(key)) << i.key().toStdString();
        EXPECT_FALSE(macNamesIn(key + u'\n' + byComposedKey.value(key)).isEmpty()) << i.key().toStdString();
    }
}
