#include "test_support.h"

#include "file_helpers.h"
#include "valuation/valuation_export.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

const QDateTime kEvening(QDate(2025, 3, 9), QTime(23, 59, 30));

ValSummary summaryAt(const QDateTime& date, int photos = 0)
{
    ValSummary s;
    s.model = QStringLiteral("Mac mini");
    s.date = date;
    s.photoCount = photos;
    s.notes = {QStringLiteral("Lỗi khác: \"quote\" ; rm -rf ~ $(x)\n")};
    return s;
}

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
    int thumbs = -1;
    bool ok = true;
    ValuationExport::SheetWriter writer()
    {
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
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                                  QDir::Name);
}

} // namespace

TEST(ValuationExport, FolderNameIsTheLocalDate)
{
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
        EXPECT_EQ(entries(tree.root()).size(), before.size() + 1);
    }
}

TEST(ValuationExport, EveryNameTaken)
{
    TempTree tree;
    const QString base = QStringLiteral("Kelvaro-DinhGia-2025-03-09");
    tree.mkdir(base);
    for (int n = 2; n <= 999; ++n)
        tree.write(base + u'-' + QString::number(n), "");
    FakeSheet sheet;
    const auto result = ValuationExport::write(summaryAt(kEvening), {}, tree.root(),
                                               ValuationExport::Io::system(sheet.writer()));
    const auto* error = std::get_if<ValError>(&result);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text,
              QStringLiteral("Không lưu được: ") + QString::fromLocal8Bit(std::strerror(EEXIST)));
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
    EXPECT_EQ(sheet.thumbs, 8);
    EXPECT_EQ(entries(out->folder), (QStringList{QStringLiteral("Anh"), QStringLiteral("PhieuDinhGia.png"),
                                                 QStringLiteral("TinNhan.txt")}));
    ASSERT_EQ(out->photos.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(out->photos.at(i), out->folder + QString::asprintf("/Anh/anh-%02d.jpg", i + 1));
        EXPECT_EQ(readAll(out->photos.at(i)), eight.at(i).jpeg);
    }
    EXPECT_EQ(out->sheet, out->folder + QStringLiteral("/PhieuDinhGia.png"));
    EXPECT_EQ(out->messageFile, out->folder + QStringLiteral("/TinNhan.txt"));
    // UTF-8, no byte-order mark, no line break added; the text is written as it is.
    EXPECT_EQ(readAll(out->messageFile), s.message().toUtf8());
    EXPECT_FALSE(readAll(out->messageFile).startsWith("\xEF\xBB\xBF"));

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
        QStringList left; // entries of the request folder; empty: no folder
    };
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const Case cases[] = {
        {"request folder",
         [](Io& io, FakeSheet&) { io.makeDir = [](const QString&, mode_t) { return EACCES; }; },
         QStringLiteral("Không lưu được: ") + QString::fromLocal8Bit(std::strerror(EACCES)),
         {}},
        {"photo folder",
         [](Io& io, FakeSheet&) {
             io.makeDir = [](const QString& p, mode_t m) {
                 return p.endsWith(QStringLiteral("/Anh")) ? EROFS : Io::system({}).makeDir(p, m);
             };
         },
         QStringLiteral("Không lưu được: ") + QString::fromLocal8Bit(std::strerror(EROFS)),
         {QString()}},
        {"second photo",
         [noSpace](Io& io, FakeSheet&) {
             io.writeNew = [noSpace](const QString& p, const QByteArray& b) -> std::optional<QString> {
                 if (p.endsWith(QStringLiteral("anh-02.jpg")))
                     return noSpace;
                 return Io::system({}).writeNew(p, b);
             };
         },
         QStringLiteral("Không lưu được: ") + noSpace,
         {QStringLiteral("Anh"), QStringLiteral("Anh/anh-01.jpg")}},
        {"sheet",
         [](Io&, FakeSheet& sheet) { sheet.ok = false; },
         QStringLiteral("Không tạo được ảnh phiếu: ") + WriteResult::failed(ENOSPC).error,
         {QStringLiteral("Anh"), QStringLiteral("Anh/anh-01.jpg"), QStringLiteral("Anh/anh-02.jpg")}},
        {"message",
         [noSpace](Io& io, FakeSheet&) {
             io.writeAtomic = [noSpace](const QString&, const QByteArray&) -> std::optional<QString> {
                 return noSpace;
             };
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
        EXPECT_EQ(error->text, c.text);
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
        EXPECT_EQ(all.size(), c.left.size() - (c.left.first().isEmpty() ? 1 : 0));
    }
}

// The Desktop is never created: a missing or file Desktop fails with the system's reason.
TEST(ValuationExport, TheSystemWritersSayWhenTheDiskIsFull)
{
    TempTree tree;
    const SmallDisk disk(tree.mkdir(QStringLiteral("disk")));
    if (!disk.ok())
        GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
    ASSERT_TRUE(disk.fill());
    const ValuationExport::Io io = ValuationExport::Io::system({});
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
    // A message is a few hundred bytes; a photo can be larger than the whole disk.
    for (const qsizetype size : {qsizetype(300), qsizetype(200 * 1024)}) {
        SCOPED_TRACE(size);
        const QByteArray bytes(size, 'x');
        EXPECT_EQ(io.writeNew(disk.path(QStringLiteral("anh-01.jpg")), bytes), noSpace);
        EXPECT_EQ(io.writeAtomic(disk.path(QStringLiteral("TinNhan.txt")), bytes), noSpace);
        EXPECT_EQ(entries(disk.path(QString())), QStringList{QStringLiteral("filler")});
    }
}

TEST(ValuationExport, BaseThatIsNoFolder)
{
    TempTree tree;
    const QString file = tree.write(QStringLiteral("Desktop"), "x");
    FakeSheet sheet;
    struct Case {
        QString base;
        int error;
    };
    for (const Case& c : {Case{tree.path(QStringLiteral("Missing")), ENOENT}, Case{file, ENOTDIR}}) {
        const auto result = ValuationExport::write(summaryAt(kEvening), {}, c.base,
                                                   ValuationExport::Io::system(sheet.writer()));
        ASSERT_TRUE(std::get_if<ValError>(&result));
        EXPECT_EQ(std::get<ValError>(result).text,
                  QStringLiteral("Không lưu được: ") + QString::fromLocal8Bit(std::strerror(c.error)));
    }
    EXPECT_FALSE(exists(tree.path(QStringLiteral("Missing"))));
}
