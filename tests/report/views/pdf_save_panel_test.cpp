/*
 * Tests PdfSavePanel::save, which takes a parent, a suggested base name, a factory for the page
 * widget, an asker that returns the chosen path, and a revealer for the saved file, and returns a
 * ShownText status. An empty answer from the asker ends the save before the factory is called. A
 * written file is revealed and reported by its file name alone. A failed write gives a reason
 * whose text follows the language each time it is read, leaves no new file and reveals nothing.
 * The last test drives the real QFileDialog from a zero-delay timer.
 */
#include "report/views/pdf_save_panel.h"

#include "file_helpers.h"
#include "foundation/lang.h"
#include "platform/file_write.h"
#include "test_support.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

class Page : public QWidget {
public:
    QSize sizeHint() const override { return {595, 400}; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

// Each call of the returned factory builds a new white page of 595 by 400.
PdfSavePanel::MakePage page()
{
    return [] { return std::make_unique<Page>(); };
}

TEST(PdfSavePanel, SavesWhereTheUserChoseAndSaysSo)
{
    Lang::setEn(false);
    TempTree t;
    QString target = t.write(QStringLiteral("old.pdf"), "old"); // replacing was asked by the panel
    QString askedName;
    QStringList revealed;
    const ShownText status = PdfSavePanel::save(
        nullptr, QStringLiteral("PhieuKiemTraMayCu-20261214-0930"), page(),
        [&](QWidget*, const QString&, const QString& name) {
            askedName = name;
            return target;
        },
        [&](const QString& path) { revealed.append(path); });
    // The panel appends ".pdf" to the suggested base before handing it to the asker as the third
    // argument.
    EXPECT_EQ(askedName, QStringLiteral("PhieuKiemTraMayCu-20261214-0930.pdf"));
    // The status names the file by its file name only, not by the full temporary path the asker
    // returned.
    EXPECT_EQ(status.text(), QStringLiteral("Đã lưu old.pdf"));
    EXPECT_TRUE(readAll(target).startsWith("%PDF"));
    EXPECT_EQ(revealed, QStringList{target});
}

TEST(PdfSavePanel, CancelWritesNothingAndClearsTheStatus)
{
    bool built = false;
    const ShownText status = PdfSavePanel::save(
        nullptr, QStringLiteral("a.pdf"),
        [&] {
            built = true;
            return std::make_unique<Page>();
        },
        [](QWidget*, const QString&, const QString&) { return QString(); }, [](const QString&) {});
    // A cancel gives an empty status, and the factory was never called, so no page was built or
    // rendered.
    EXPECT_TRUE(status.isEmpty());
    EXPECT_FALSE(built);
}

TEST(PdfSavePanel, AFailedWriteSaysWhyInOurWordsAndLeavesNothing)
{
    TempTree t;
    t.write(QStringLiteral("file"), "x");
    struct Case {
        QString target;
        const char *vi, *en;
    };
    // Three targets whose writes fail for different reasons: a missing parent folder, a parent
    // that is a plain file, and a name of 300 characters plus the suffix.
    const Case cases[] = {
        {t.path(QStringLiteral("missing-folder/a.pdf")), "không có thư mục này", "the folder does not exist"},
        {t.path(QStringLiteral("file/a.pdf")), "một phần của đường dẫn không phải thư mục",
         "part of the path is not a folder"},
        {t.path(QString(300, u'n') + QStringLiteral(".pdf")), "tên file quá dài",
         "the file name is too long"},
    };
    QStringList revealed;
    for (const Case& c : cases) {
        // Saved in Vietnamese, the line reads in the language of each moment it is shown.
        Lang::setEn(false);
        const ShownText status = PdfSavePanel::save(
            nullptr, QStringLiteral("a"), page(),
            [&](QWidget*, const QString&, const QString&) { return c.target; },
            [&](const QString& path) { revealed.append(path); });
        // The same status object is read once per language, so its text must be produced at each
        // call of text() rather than fixed when the save failed.
        for (const bool english : {false, true}) {
            Lang::setEn(english);
            EXPECT_EQ(status.text(), english
                                         ? QStringLiteral("Couldn't save the PDF: ") + QString::fromUtf8(c.en)
                                         : QStringLiteral("Không lưu được PDF: ") + QString::fromUtf8(c.vi));
        }
        // The failed save left nothing at the target path.
        EXPECT_FALSE(QFileInfo::exists(c.target));
    }
    Lang::setEn(false);
    // No failing case reached the revealer.
    EXPECT_TRUE(revealed.isEmpty());
}

TEST(PdfSavePanel, AFullDiskSaysTheSaveFailedAndKeepsTheOldFile)
{
    Lang::setEn(false);
    TempTree t;
    const SmallDisk disk(t.mkdir(QStringLiteral("disk")));
    // When the small file system cannot be set up, ok() is false and the test skips rather than
    // fails.
    if (!disk.ok())
        GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
    QString target = disk.path(QStringLiteral("old.pdf"));
    // The old file is written before the disk is filled, so the save below must replace an
    // existing file on a disk with no room left.
    ASSERT_TRUE(FileWrite::writeNew(target, "old"));
    ASSERT_TRUE(disk.fill());
    QStringList revealed;
    const ShownText status = PdfSavePanel::save(
        nullptr, QStringLiteral("a"), page(),
        [&](QWidget*, const QString&, const QString&) { return target; },
        [&](const QString& path) { revealed.append(path); });
    EXPECT_EQ(status.text(), QStringLiteral("Không lưu được PDF: ổ đĩa đã đầy"));
    // The existing file keeps its old content after the failed replace.
    EXPECT_EQ(readAll(target), "old");
    EXPECT_TRUE(revealed.isEmpty());
}

TEST(PdfSavePanel, TheDialogSavesPdfAndAddsTheSuffix)
{
    TempTree t;
    QString seenSuffix;
    // A zero-delay single shot runs once the dialog's modal loop is spinning, so the lambda finds
    // the open dialog as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seenSuffix = dialog->defaultSuffix();
        // A name without a suffix, which the dialog is expected to complete with its default
        // suffix.
        dialog->selectFile(t.path(QStringLiteral("phieu")));
        static_cast<QDialog*>(dialog)->accept();
    });
    const QString chosen = PdfSavePanel::askWithDialog(nullptr, t.root(), QStringLiteral("a.pdf"));
    EXPECT_EQ(seenSuffix, QStringLiteral("pdf"));
    // Replacing a file is asked by the dialog itself (tests/kit/views/dialogs_test.cpp).
    EXPECT_EQ(QFileInfo(chosen).fileName(), QStringLiteral("phieu.pdf"));
}

} // namespace
