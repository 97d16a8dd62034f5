/*
 * Tests Trash locations and the names and text of trash entries: trashEntryName picks a file name
 * for a given attempt, trashInfoName names its record, and trashInfoText writes the record's
 * contents.
 */
#include "platform/trash.h"

#include <gtest/gtest.h>

TEST(Trash, Locations)
{
    // The trailing slash of the data folder is not doubled.
    const Trash xdg = Trash::inDataHome(QStringLiteral("/home/u/.local/share/"));
    EXPECT_EQ(xdg.files, QStringLiteral("/home/u/.local/share/Trash/files"));
    EXPECT_EQ(xdg.info, QStringLiteral("/home/u/.local/share/Trash/info"));
    EXPECT_TRUE(xdg.keepsInfo());
    // A bare folder keeps no info records.
    EXPECT_FALSE(Trash::bareFolder(QStringLiteral("/Users/u/.Trash")).keepsInfo());
}

TEST(Trash, EntryNamesFitBesideTheirRecords)
{
    EXPECT_EQ(trashEntryName("report.pdf", 1), "report.pdf");
    // Attempt 1 keeps the name; attempt n adds ".n".
    EXPECT_EQ(trashEntryName("report.pdf", 2), "report.pdf.2");
    EXPECT_EQ(trashInfoName("report.pdf.2"), "report.pdf.2.trashinfo");

    // 200 two-byte characters: cut at a character boundary so the record's name stays within 255.
    const QByteArray longName = QString(200, QChar(0x1EA1)).toUtf8().left(400);
    // The 12th attempt adds three bytes, so both cuts are checked; the UTF-8 round trip fails if a
    // character were left cut in half.
    for (int attempt : {1, 12}) {
        const QByteArray name = trashEntryName(longName, attempt);
        EXPECT_LE(trashInfoName(name).size(), 255);
        EXPECT_TRUE(QString::fromUtf8(name).toUtf8() == name) << attempt;
    }
}

TEST(Trash, RecordTextEncodesThePathByteByByte)
{
    const QDateTime when(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::LocalTime);
    // Bytes outside the kept set are written as %XX, a multi-byte character one byte at a time;
    // slashes stay, and the date is local time to the second with no zone.
    EXPECT_EQ(
        trashInfoText(QStringLiteral("/home/u/.cache/a b\nc%/Ảnh"), when),
        "[Trash Info]\nPath=/home/u/.cache/a%20b%0Ac%25/%E1%BA%A2nh\nDeletionDate=2024-01-02T03:04:05\n");
}
