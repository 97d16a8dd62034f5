/*
 * Tests ValuationExport::write. It makes a dated request folder under a base folder and fills it
 * with numbered photos in Anh, the sheet image PhieuDinhGia.png and the message TinNhan.txt. It
 * returns either a ValOutput with the written paths or a ValError with a reason in the current
 * language. File access goes through an Io of replaceable callbacks, so the tests break one step
 * at a time and check both the error text and what stays on disk. FakeSheet stands in for the
 * sheet renderer, while the system writers are tried on a truly full disk when the host allows it.
 */
#include "test_support.h"

#include "file_helpers.h"
#include "valuation/valuation_export.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Thirty seconds before midnight, so one minute later the folder name moves to the next day.
const QDateTime kEvening(QDate(2025, 3, 9), QTime(23, 59, 30));

// The note holds quotes, a semicolon and shell substitutions, so the byte comparison of the
// message file would catch any quoting or escaping.
ValSummary summaryAt(const QDateTime& date, int photos = 0)
{
    ValSummary s;
    s.model = QStringLiteral("Mac mini");
    s.date = date;
    s.photoCount = photos;
    s.notes = {QStringLiteral("Lỗi khác: \"quote\" ; rm -rf ~ $(x)\n")};
    return s;
}

// Each photo gets distinct bytes ending in its index, so a file written under the wrong number
// would not match its source. The image is a small 8 by 6 frame.
QList<ValPhoto> photos(int n)
{
    QList<ValPhoto> list;
    for (int i = 0; i < n; ++i)
        list.append({QUuid::createUuid(), QByteArray("\xFF\xD8 photo ") + QByteArray::number(i),
                     QImage(8, 6, QImage::Format_RGB32)});
    return list;
}

// A sheet writer that writes a marker and records what it was given.
struct FakeSheet {
    // Stays -1 until the writer runs, then holds how many thumbnails it was given.
    int thumbs = -1;
    // When false the writer reports ENOSPC without creating the file.
    bool ok = true;
    ValuationExport::SheetWriter writer()
    {
        // The lambda captures this, so the FakeSheet must outlive every Io built from writer(). It
        // writes three bytes and reports EIO if open or write falls short.
        return [this](const ValSummary&, const QList<QImage>& t, const QString& path) {
            thumbs = int(t.size());
            if (!ok)
                return WriteResult::failed(ENOSPC);
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write("PNG") == 3 ? WriteResult{}
                                                                       : WriteResult::failed(EIO);
        };
    }
};

QStringList entries(const QString& folder)
{
    // Hidden and system entries are listed too, sorted by name, so no leftover file can slip past
    // the counts.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                                  QDir::Name);
}

} // namespace

TEST(ValuationExport, FolderNameIsTheLocalDate)
{
    // One minute past kEvening gives the next day's name, so the name follows the date of the
    // summary.
    EXPECT_EQ(ValuationExport::folderName(kEvening), QStringLiteral("Kelvaro-DinhGia-2025-03-09"));
    EXPECT_EQ(ValuationExport::folderName(kEvening.addSecs(60)),
              QStringLiteral("Kelvaro-DinhGia-2025-03-10"));
}

// Names taken by folders, files and dangling links are passed over; gaps are reused.
TEST(ValuationExport, TakesTheFirstFreeName)
{
    struct Case {
        const char* name;
        QStringList taken; // entries made first: "d:" folder, "f:" file, "l:" dangling link
        QString expected;  // the new folder's name
    };
    const QString base = QStringLiteral("Kelvaro-DinhGia-2025-03-09");
    // Each taken name is made as a folder, a file or a link to nowhere. The first free name of
    // base, base-2, base-3 and on is expected, so base is reused once free and -2 fills a gap
    // below -3.
    const Case cases[] = {
        {"first of the day", {}, base},
        {"second", {QStringLiteral("d:") + base}, base + QStringLiteral("-2")},
        {"a file counts as taken", {QStringLiteral("f:") + base}, base + QStringLiteral("-2")},
        {"a dangling link counts as taken",
         {QStringLiteral("l:") + base, QStringLiteral("d:") + base + QStringLiteral("-2")},
         base + QStringLiteral("-3")},
        {"a gap below a taken number is reused",
         {QStringLiteral("d:") + base, QStringLiteral("d:") + base + QStringLiteral("-3")},
         base + QStringLiteral("-2")},
        {"the base name again once free", {QStringLiteral("d:") + base + QStringLiteral("-2")}, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        for (const QString& t : c.taken) {
            const QString path = tree.path(t.mid(2));
            // The first two characters are the kind prefix, which mid(2) strips to get the name.
            if (t.startsWith(u'd'))
                tree.mkdir(t.mid(2));
            else if (t.startsWith(u'f'))
                tree.write(t.mid(2), "x");
            else
                makeLink(tree.path(QStringLiteral("nowhere")), path);
        }
        const QStringList before = entries(tree.root());
        FakeSheet sheet;
        const auto result = ValuationExport::write(summaryAt(kEvening), {}, tree.root(),
                                                   ValuationExport::Io::system(sheet.writer()));
        const auto* out = std::get_if<ValOutput>(&result);
        ASSERT_TRUE(out);
        EXPECT_EQ(QFileInfo(out->folder).fileName(), c.expected);
        // Nothing that was there changed.
        for (const QString& name : before)
            EXPECT_TRUE(exists(tree.path(name)));
        // Exactly one entry, the new folder, may have been added.
        EXPECT_EQ(entries(tree.root()).size(), before.size() + 1);
    }
}

TEST(ValuationExport, EveryNameTaken)
{
    TempTree tree;
    const QString base = QStringLiteral("Kelvaro-DinhGia-2025-03-09");
    tree.mkdir(base);
    // Base and base-2 to base-999 make 999 entries. write fails with the EEXIST wording and the
    // count stays at 999, so no name past -999 is used.
    for (int n = 2; n <= 999; ++n)
        tree.write(base + u'-' + QString::number(n), "");
    FakeSheet sheet;
    const auto result = ValuationExport::write(summaryAt(kEvening), {}, tree.root(),
                                               ValuationExport::Io::system(sheet.writer()));
    const auto* error = std::get_if<ValError>(&result);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text.text(), u8("Không lưu được: đã có file hoặc thư mục trùng tên"));
    EXPECT_EQ(entries(tree.root()).size(), 999);
}

// The folder's content, byte for byte.
TEST(ValuationExport, WritesPhotosSheetAndMessage)
{
    TempTree tree;
    FakeSheet sheet;
    const QList<ValPhoto> eight = photos(8);
    const ValSummary s = summaryAt(kEvening, 8);
    const auto result =
        ValuationExport::write(s, eight, tree.root(), ValuationExport::Io::system(sheet.writer()));
    const auto* out = std::get_if<ValOutput>(&result);
    ASSERT_TRUE(out);
    // The sheet writer receives one thumbnail per photo.
    EXPECT_EQ(sheet.thumbs, 8);
    EXPECT_EQ(entries(out->folder), (QStringList{QStringLiteral("Anh"), QStringLiteral("PhieuDinhGia.png"),
                                                 QStringLiteral("TinNhan.txt")}));
    ASSERT_EQ(out->photos.size(), 8);
    for (int i = 0; i < 8; ++i) {
        // Photos are numbered from 1 with two digits, anh-01.jpg to anh-08.jpg, and each holds its
        // source bytes unchanged.
        EXPECT_EQ(out->photos.at(i), out->folder + QString::asprintf("/Anh/anh-%02d.jpg", i + 1));
        EXPECT_EQ(readAll(out->photos.at(i)), eight.at(i).jpeg);
    }
    EXPECT_EQ(out->sheet, out->folder + QStringLiteral("/PhieuDinhGia.png"));
    EXPECT_EQ(out->messageFile, out->folder + QStringLiteral("/TinNhan.txt"));
    // UTF-8, no byte-order mark, no line break added; the text is written as it is.
    EXPECT_EQ(readAll(out->messageFile), s.message().toUtf8());
    EXPECT_FALSE(readAll(out->messageFile).startsWith("\xEF\xBB\xBF"));

    // A second write with no photos still makes an Anh folder, left empty, and returns an empty
    // photo list.
    const auto empty = ValuationExport::write(summaryAt(kEvening), {}, tree.root(),
                                              ValuationExport::Io::system(sheet.writer()));
    ASSERT_TRUE(std::get_if<ValOutput>(&empty));
    EXPECT_TRUE(std::get<ValOutput>(empty).photos.isEmpty());
    EXPECT_TRUE(entries(std::get<ValOutput>(empty).folder + QStringLiteral("/Anh")).isEmpty());
}

// A failure at each step: its text, and what stays on disk.
TEST(ValuationExport, FailureAtEachStepKeepsWhatWasWritten)
{
    using Io = ValuationExport::Io;
    struct Case {
        const char* name;
        std::function<void(Io&, FakeSheet&)> breakIt;
        QString text;
        // A single empty string means the folder exists but holds nothing, which is why the size
        // check below subtracts one for it.
        QStringList left; // entries of the request folder; empty: no folder
    };
    const QString noSpace = u8("ổ đĩa đã đầy");
    // The steps run in order: request folder, photo folder, photos, sheet, message. Each case
    // expects what came before the failing step to stay and nothing after it to appear. Only the
    // sheet step has its own prefix.
    const Case cases[] = {
        {"request folder",
         [](Io& io, FakeSheet&) { io.makeDir = [](const QString&, mode_t) { return EACCES; }; },
         u8("Không lưu được: không có quyền ghi vào đây"),
         {}},
        {"photo folder",
         [](Io& io, FakeSheet&) {
             io.makeDir = [](const QString& p, mode_t m) {
                 // Only the Anh folder fails; the request folder is still made by the system Io,
                 // so it is left behind empty.
                 return p.endsWith(QStringLiteral("/Anh")) ? EROFS : Io::system({}).makeDir(p, m);
             };
         },
         u8("Không lưu được: ổ đĩa chỉ cho đọc"),
         {QString()}},
        {"second photo",
         [](Io& io, FakeSheet&) {
             io.writeNew = [](const QString& p, const QByteArray& b) {
                 if (p.endsWith(QStringLiteral("anh-02.jpg")))
                     return WriteResult::failed(ENOSPC);
                 return Io::system({}).writeNew(p, b);
             };
         },
         QStringLiteral("Không lưu được: ") + noSpace,
         {QStringLiteral("Anh"), QStringLiteral("Anh/anh-01.jpg")}},
        {"sheet",
         [](Io&, FakeSheet& sheet) { sheet.ok = false; },
         QStringLiteral("Không tạo được ảnh phiếu: ") + noSpace,
         {QStringLiteral("Anh"), QStringLiteral("Anh/anh-01.jpg"), QStringLiteral("Anh/anh-02.jpg")}},
        {"message",
         [](Io& io, FakeSheet&) {
             // The message goes through writeAtomic, unlike the photos, so breaking it leaves both
             // photos and the sheet in place.
             io.writeAtomic = [](const QString&, const QByteArray&) { return WriteResult::failed(ENOSPC); };
         },
         QStringLiteral("Không lưu được: ") + noSpace,
         {QStringLiteral("Anh"), QStringLiteral("Anh/anh-01.jpg"), QStringLiteral("Anh/anh-02.jpg"),
          QStringLiteral("PhieuDinhGia.png")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        FakeSheet sheet;
        Io io = Io::system(sheet.writer());
        c.breakIt(io, sheet);
        const auto result = ValuationExport::write(summaryAt(kEvening, 2), photos(2), tree.root(), io);
        const auto* error = std::get_if<ValError>(&result);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->text.text(), c.text);
        const QString folder = tree.path(QStringLiteral("Kelvaro-DinhGia-2025-03-09"));
        if (c.left.isEmpty()) {
            EXPECT_TRUE(entries(tree.root()).isEmpty());
            continue;
        }
        for (const QString& e : c.left)
            EXPECT_TRUE(exists(folder + u'/' + e)) << e.toStdString();
        QStringList all = entries(folder);
        if (all.contains(QStringLiteral("Anh")))
            for (const QString& p : entries(folder + QStringLiteral("/Anh")))
                all.append(QStringLiteral("Anh/") + p);
        // Photo files are listed as Anh/name, so one count covers the folder and its subfolder.
        EXPECT_EQ(all.size(), c.left.size() - (c.left.first().isEmpty() ? 1 : 0));
    }
}

// The system's writers on a full disk: nothing is left behind and the reason is the disk's.
TEST(ValuationExport, TheSystemWritersSayWhenTheDiskIsFull)
{
    TempTree tree;
    // Mounting the small file system needs root, so the test skips elsewhere; fill() uses up its
    // space before any write.
    const SmallDisk disk(tree.mkdir(QStringLiteral("disk")));
    if (!disk.ok())
        GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
    ASSERT_TRUE(disk.fill());
    const ValuationExport::Io io = ValuationExport::Io::system({});
    // A message is a few hundred bytes; a photo can be larger than the whole disk.
    for (const qsizetype size : {qsizetype(300), qsizetype(200 * 1024)}) {
        SCOPED_TRACE(size);
        const QByteArray bytes(size, 'x');
        EXPECT_EQ(io.writeNew(disk.path(QStringLiteral("anh-01.jpg")), bytes).code, ENOSPC);
        EXPECT_EQ(io.writeAtomic(disk.path(QStringLiteral("TinNhan.txt")), bytes).code, ENOSPC);
        EXPECT_EQ(entries(disk.path(QString())), QStringList{QStringLiteral("filler")});
    }
}

// The reasons people meet are told in our words in both languages; any other in the system's.
TEST(ValuationExport, TheReasonsPeopleMeetAreInOurWords)
{
    struct Case {
        int error;
        const char *vi, *en;
    };
    // ETXTBSY has no wording of its own, so the expected text falls back to strerror in the local
    // encoding, in both languages.
    const Case cases[] = {
        {ENOENT, "không có thư mục này", "the folder does not exist"},
        {EACCES, "không có quyền ghi vào đây", "no permission to write there"},
        {EPERM, "không có quyền ghi vào đây", "no permission to write there"},
        {ENOSPC, "ổ đĩa đã đầy", "the drive is full"},
        {EROFS, "ổ đĩa chỉ cho đọc", "the drive is read-only"},
        {EDQUOT, "đã hết dung lượng được cấp cho bạn", "your storage quota is used up"},
        {ENAMETOOLONG, "tên file quá dài", "the file name is too long"},
        {ENOTDIR, "một phần của đường dẫn không phải thư mục", "part of the path is not a folder"},
        {EEXIST, "đã có file hoặc thư mục trùng tên", "a file or folder of that name exists"},
        {EBUSY, "file đang được dùng", "the file is in use"},
        {EIO, "ổ đĩa gặp lỗi khi đọc hoặc ghi", "the drive failed to read or write"},
        {ETXTBSY, nullptr, nullptr},
    };
    TempTree tree;
    FakeSheet sheet;
    for (const Case& c : cases) {
        ValuationExport::Io io = ValuationExport::Io::system(sheet.writer());
        // A failing makeDir stops the first step with the case's errno, so only the wording is
        // tested.
        io.makeDir = [&c](const QString&, mode_t) { return c.error; };
        for (const bool english : {false, true}) {
            Lang::setEn(english);
            const auto result = ValuationExport::write(summaryAt(kEvening), {}, tree.root(), io);
            ASSERT_TRUE(std::get_if<ValError>(&result));
            const QString reason =
                c.vi ? u8(english ? c.en : c.vi) : QString::fromLocal8Bit(std::strerror(c.error));
            EXPECT_EQ(std::get<ValError>(result).text.text(),
                      (english ? QStringLiteral("Couldn't save: ") : QStringLiteral("Không lưu được: ")) +
                          reason)
                << c.error;
        }
    }
    // The language is left in Vietnamese for the tests that follow.
    Lang::setEn(false);
}

// The Desktop is never created: a missing or file Desktop fails and says why.
TEST(ValuationExport, BaseThatIsNoFolder)
{
    TempTree tree;
    const QString file = tree.write(QStringLiteral("Desktop"), "x");
    FakeSheet sheet;
    struct Case {
        QString base;
        int error;
    };
    // A missing base gives ENOENT and a plain file gives ENOTDIR, each worded by fileErrorText,
    // and the missing base must not be created.
    for (const Case& c : {Case{tree.path(QStringLiteral("Missing")), ENOENT}, Case{file, ENOTDIR}}) {
        const auto result = ValuationExport::write(summaryAt(kEvening), {}, c.base,
                                                   ValuationExport::Io::system(sheet.writer()));
        ASSERT_TRUE(std::get_if<ValError>(&result));
        EXPECT_EQ(std::get<ValError>(result).text.text(),
                  QStringLiteral("Không lưu được: ") + fileErrorText(c.error));
    }
    EXPECT_FALSE(exists(tree.path(QStringLiteral("Missing"))));
}
