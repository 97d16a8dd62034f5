#include "test_support.h"

#include "foundation/lang.h"
#include "photo_fixtures.h"
#include "valuation/valuation_model.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

using namespace PhotoFixtures;

namespace {

// A model over a scratch Desktop, a fake clipboard and a sheet that writes a marker.
struct Fixture {
    Fixture()
    {
        Lang::setEn(false);
        ValuationModel::Env env;
        env.desktop = [this] { return desktop; };
        env.io =
            ValuationExport::Io::system([this](const ValSummary&, const QList<QImage>&, const QString& path) {
                QFile f(path);
                if (sheetWorks && f.open(QIODevice::WriteOnly) && f.write("PNG") == 3)
                    return WriteResult{};
                return WriteResult::failed(ENOSPC);
            });
        env.copy = [this](const QString& text) { clipboard = text; };
        model = std::make_unique<ValuationModel>(env);
    }
    ~Fixture() { Lang::setEn(english); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    QList<QUrl> files(int n, const char* prefix = "p")
    {
        QList<QUrl> urls;
        for (int i = 0; i < n; ++i)
            urls.append(QUrl::fromLocalFile(
                tree.write(QString::fromLatin1(prefix) + QString::number(i) + QStringLiteral(".jpg"),
                           encode(halves(80 + i, 60), "jpeg"))));
        return urls;
    }
    // Waits until no intake runs.
    bool settle()
    {
        return QTest::qWaitFor([this] { return !model->adding(); }, 10000);
    }

    bool english = Lang::en();
    TempTree tree;
    QString desktop = tree.mkdir(QStringLiteral("Desktop"));
    bool sheetWorks = true;
    QString clipboard = QStringLiteral("before");
    std::unique_ptr<ValuationModel> model;
};

} // namespace

TEST(ValuationModel, IntakeKeepsOrderAndCountsSkips)
{
    Fixture f;
    QList<QUrl> urls = f.files(2);
    urls.insert(1, QUrl::fromLocalFile(f.tree.write(QStringLiteral("notes.jpg"), "text")));
    urls.append(QUrl(QStringLiteral("https://example.com/a.jpg"))); // never fetched
    f.model->add(urls);
    EXPECT_TRUE(f.model->adding());
    EXPECT_EQ(f.model->msg(), QStringLiteral("Đang xử lý ảnh…"));
    ASSERT_TRUE(f.settle());
    ASSERT_EQ(f.model->photos().size(), 2);
    EXPECT_EQ(f.model->photos().at(0).thumb.width(), 80);
    EXPECT_EQ(f.model->photos().at(1).thumb.width(), 81);
    EXPECT_EQ(
        f.model->msg(),
        QStringLiteral("Bỏ qua 2 file (không phải ảnh jpg/png/heic, lớn hơn 50 MB, hoặc đã đủ 8 ảnh)."));

    f.model->add(f.files(3, "q"));
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.model->photos().size(), 5);
    EXPECT_TRUE(f.model->msg().isEmpty());
}

TEST(ValuationModel, NeverMoreThanEight)
{
    Fixture f;
    f.model->add(f.files(6));
    ASSERT_TRUE(f.settle());
    f.model->add(f.files(5, "b"));
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.model->photos().size(), 8);
    EXPECT_EQ(
        f.model->msg(),
        QStringLiteral("Bỏ qua 3 file (không phải ảnh jpg/png/heic, lớn hơn 50 MB, hoặc đã đủ 8 ảnh)."));

    QSignalSpy spy(f.model.get(), &Observable::changed);
    f.model->add(f.files(3, "c"));
    EXPECT_FALSE(f.model->adding());
    EXPECT_EQ(f.model->msg(), QStringLiteral("Đã đủ 8 ảnh."));
    f.model->add(encode(halves(50, 40), "jpeg")); // a camera photo when full is ignored
    EXPECT_EQ(f.model->photos().size(), 8);
    EXPECT_EQ(spy.count(), 1);
    f.model->add(QList<QUrl>{});
    EXPECT_EQ(spy.count(), 1);
}

// Drops arrive one file at a time and may finish in any order: at most eight photos result.
TEST(ValuationModel, SeparateIntakesStopAtEight)
{
    Fixture f;
    f.model->add(f.files(5));
    ASSERT_TRUE(f.settle());
    for (const QUrl& url : f.files(4, "d"))
        f.model->add(QList<QUrl>{url});
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.model->photos().size(), 8);
    EXPECT_FALSE(f.model->adding());
}

TEST(ValuationModel, CameraPhotos)
{
    Fixture f;
    QSignalSpy spy(f.model.get(), &Observable::changed);
    f.model->add(encode(halves(2400, 1800), "jpeg"));
    ASSERT_EQ(f.model->photos().size(), 1);
    EXPECT_EQ(f.model->photos().first().thumb.size(), QSize(1600, 1200));
    f.model->add(QByteArray("broken"));
    EXPECT_EQ(f.model->photos().size(), 1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(f.model->msg().isEmpty());
}

TEST(ValuationModel, AnswersPhotosAndReset)
{
    Fixture f;
    f.model->add(encode(halves(40, 30), "jpeg"));
    f.model->add(encode(halves(41, 30), "jpeg"));
    f.model->add(encode(halves(42, 30), "jpeg"));
    const QUuid second = f.model->photos().at(1).id;
    f.model->removePhoto(second);
    ASSERT_EQ(f.model->photos().size(), 2);
    EXPECT_EQ(f.model->photos().at(1).thumb.width(), 42);

    for (ValQuestion q : {ValQuestion::look, ValQuestion::screen, ValQuestion::acc, ValQuestion::repaired})
        f.model->setAnswer(q, 0);
    EXPECT_FALSE(f.model->conditionDone());
    f.model->setAnswer(ValQuestion::warranty, 2);
    EXPECT_TRUE(f.model->conditionDone());
    f.model->setRepairNote(QStringLiteral("pin"));
    f.model->setStep(3);
    f.model->setShowCamera(true);
    f.model->send(f.model->summary(HealthReport::placeholder(), std::nullopt, {}));
    ASSERT_TRUE(f.model->output());

    f.model->reset();
    EXPECT_EQ(f.model->step(), 0);
    EXPECT_EQ(f.model->answers(), ValAnswers{});
    EXPECT_TRUE(f.model->photos().isEmpty());
    EXPECT_FALSE(f.model->output());
    EXPECT_TRUE(f.model->msg().isEmpty());
    EXPECT_TRUE(f.model->showCamera());
}

TEST(ValuationModel, SendPublishesOrReportsOnly)
{
    Fixture f;
    f.model->add(encode(halves(40, 30), "jpeg"));
    const ValSummary s = f.model->summary(HealthReport::placeholder(), std::nullopt, {});

    f.sheetWorks = false;
    f.model->send(s);
    const QString noSheet = u8("Không tạo được ảnh phiếu: ổ đĩa đã đầy");
    EXPECT_EQ(f.model->msg(), noSheet);
    EXPECT_FALSE(f.model->output());
    EXPECT_EQ(f.clipboard, QStringLiteral("before"));

    // No Desktop at all: nothing happens.
    const QString desktop = f.desktop;
    f.desktop.clear();
    f.model->send(s);
    EXPECT_EQ(f.model->msg(), noSheet);

    // A Desktop that is missing on disk is not created; the reason is shown.
    f.desktop = desktop + QStringLiteral("/gone");
    f.sheetWorks = true;
    f.model->send(s);
    EXPECT_TRUE(f.model->msg().startsWith(QStringLiteral("Không lưu được: ")));
    EXPECT_FALSE(QDir(f.desktop).exists());

    f.desktop = desktop;
    f.model->send(s);
    ASSERT_TRUE(f.model->output());
    EXPECT_TRUE(f.model->msg().isEmpty());
    EXPECT_EQ(f.clipboard, s.message());
    EXPECT_EQ(readAll(f.model->output()->messageFile), s.message().toUtf8());
    EXPECT_EQ(f.model->output()->photos.size(), 1);
    // The retry after the failed sheet took the next number; the failed folder stays.
    EXPECT_TRUE(f.model->output()->folder.endsWith(QStringLiteral("-2")));
}

// A failure shown before a switch of the interface language reads in the new one.
TEST(ValuationModel, FailureFollowsTheLanguage)
{
    const struct {
        const char* name;
        bool sheetWorks;
        const char* desktop; // below the scratch Desktop; empty: the Desktop itself
        const char* en;
    } cases[] = {
        {"sheet", false, "", "Couldn't create the sheet image: the drive is full"},
        {"folder", true, "/gone", "Couldn't save: the folder does not exist"},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.sheetWorks = c.sheetWorks;
        f.desktop += QString::fromUtf8(c.desktop);
        f.model->send(f.model->summary(HealthReport::placeholder(), std::nullopt, {}));
        ASSERT_FALSE(f.model->output()) << c.name;
        Lang::setEn(true);
        EXPECT_EQ(f.model->msg(), QString::fromUtf8(c.en)) << c.name;
    }
}
