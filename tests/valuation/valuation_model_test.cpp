/*
 * Tests of ValuationModel run through a Fixture that points the model at a scratch Desktop,
 * captures the text it copies and writes a three-byte marker in place of the sheet image. File
 * intake through add(QList<QUrl>) goes on in the background, so a test calls settle() before it
 * reads photos() or msg(); byte intake through add(QByteArray) is checked as soon as the call
 * returns. The tests cover the eight-photo limit, the wording of the skip line, decoders that
 * fail, reset, and the send path that writes the folder and copies the message. Expected texts are
 * Vietnamese because the Fixture switches to that language and puts the earlier one back when it
 * is destroyed.
 */
#include "test_support.h"

#include "foundation/lang.h"
#include "heic_fixture.h"
#include "photo_fixtures.h"
#include "valuation/valuation_model.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace PhotoFixtures;

namespace {

// A model over a scratch Desktop, a fake clipboard and a sheet that writes a marker.
struct Fixture {
    // The lambdas capture this and read desktop and sheetWorks on every call, so a test can change
    // either after the model is built and the next send sees the new value.
    explicit Fixture(PhotoTools::Decoder decoder = {})
    {
        // Members are initialized before this body runs, so english already holds the language
        // that was in force before this switch to Vietnamese.
        Lang::setEn(false);
        ValuationModel::Env env;
        env.desktop = [this] { return desktop; };
        env.io =
            ValuationExport::Io::system([this](const ValSummary&, const QList<QImage>&, const QString& path) {
                QFile f(path);
                if (sheetWorks && f.open(QIODevice::WriteOnly) && f.write("PNG") == 3)
                    return WriteResult{};
                // A refused or short write reports ENOSPC, which the model words as its drive-full
                // failure, as SendPublishesOrReportsOnly expects.
                return WriteResult::failed(ENOSPC);
            });
        env.copy = [this](const QString& text) { clipboard = text; };
        env.decoder = std::move(decoder);
        // model is declared last, so it is destroyed first, before tree and the Desktop directory
        // whose path it was given.
        model = std::make_unique<ValuationModel>(env);
    }
    ~Fixture() { Lang::setEn(english); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // Each file is a JPEG 80 + i pixels wide and 60 high, so n = 2 gives 80×60 and 81×60; tests
    // read thumb widths to check arrival order. The prefix keeps names apart when several batches
    // go into the same tree.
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
        // qWaitFor keeps the event loop running so background results arrive; it returns false
        // after 10 seconds, which callers turn into a failed ASSERT instead of a hang.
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

// Of the four URLs, notes.jpg holds plain text and the last one is not a local file, so two are
// skipped; the two photos keep their drop order around the bad one.
TEST(ValuationModel, IntakeKeepsOrderAndCountsSkips)
{
    Fixture f;
    QList<QUrl> urls = f.files(2);
    urls.insert(1, QUrl::fromLocalFile(f.tree.write(QStringLiteral("notes.jpg"), "text")));
    urls.append(QUrl(QStringLiteral("https://example.com/a.jpg"))); // never fetched
    f.model->add(urls);
    // The busy flag and its message are already set when add returns, before any file is read.
    EXPECT_TRUE(f.model->adding());
    EXPECT_EQ(f.model->msg(), QStringLiteral("Đang xử lý ảnh…"));
    ASSERT_TRUE(f.settle());
    ASSERT_EQ(f.model->photos().size(), 2);
    EXPECT_EQ(f.model->photos().at(0).thumb.width(), 80);
    EXPECT_EQ(f.model->photos().at(1).thumb.width(), 81);
    EXPECT_EQ(f.model->msg(), u8("Bỏ qua 2 file (không phải ảnh jpg/png/heic hoặc không đọc được)."));

    // A later batch with nothing to skip clears the earlier skip line.
    f.model->add(f.files(3, "q"));
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.model->photos().size(), 5);
    EXPECT_TRUE(f.model->msg().isEmpty());
}

TEST(ValuationModel, NeverMoreThanEight)
{
    Fixture f;
    // Six now and five later: 6 + 5 = 11, so three are refused with the full-limit reason.
    f.model->add(f.files(6));
    ASSERT_TRUE(f.settle());
    f.model->add(f.files(5, "b"));
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.model->photos().size(), 8);
    EXPECT_EQ(f.model->msg(), u8("Bỏ qua 3 file (đã đủ 8 ảnh)."));

    // From here the model is full: another file drop ends at once with no background work, a byte
    // photo adds nothing and an empty list changes nothing, so one changed signal is all that is
    // emitted.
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
    // Five present leave three places; all four single-file drops start before any of them
    // settles, so the limit has to hold across intakes that overlap.
    f.model->add(f.files(5));
    ASSERT_TRUE(f.settle());
    for (const QUrl& url : f.files(4, "d"))
        f.model->add(QList<QUrl>{url});
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.model->photos().size(), 8);
    EXPECT_FALSE(f.model->adding());
}

// The skip line gives the reasons that applied, and only those.
TEST(ValuationModel, SkipLineGivesTheReasonsThatApplied)
{
    Fixture f;
    // 10,001 × 10,000 = 100,010,000 pixels, just over the 100 megapixel limit named in the
    // expected line; the file holds only a PNG header and nothing after it.
    const QString huge = f.tree.write(QStringLiteral("huge.png"), pngHeader(10'001, 10'000));
    const QByteArray good = encode(halves(64, 48), "jpeg");
    // The first half of a valid JPEG: the header is there but the data stops early.
    const QString damaged = f.tree.write(QStringLiteral("damaged.jpg"), good.left(good.size() / 2));
    // Valid JPEG bytes under a .gif name; the expected line gives the type reason, so the name's
    // extension decides this case.
    const QString gif = f.tree.write(QStringLiteral("photo.gif"), good);
    const QString over = f.tree.write(QStringLiteral("over.jpg"), good);
    // truncate pads the file to 50,000,001 bytes, one byte over 50,000,000, to reach the size
    // limit the message names.
    ASSERT_EQ(::truncate(QFile::encodeName(over).constData(), 50'000'001), 0);
    const struct {
        QStringList files;
        int present; // photos already taken
        const char* msg;
    } cases[] = {
        {{huge}, 0, "Bỏ qua 1 file (lớn hơn 100 megapixel)."},
        {{damaged, huge, damaged}, 0, "Bỏ qua 3 file (lớn hơn 100 megapixel hoặc không đọc được)."},
        {{gif}, 0, "Bỏ qua 1 file (không phải ảnh jpg/png/heic)."},
        {{gif, over, huge, huge},
         6,
         "Bỏ qua 4 file (không phải ảnh jpg/png/heic, lớn hơn 50 MB, hoặc đã đủ 8 ảnh)."},
    };
    // The second case lists damaged twice, and three entries give a count of three.
    for (const auto& c : cases) {
        // reset empties photos and the message between cases, so each line reflects only that
        // case's files.
        f.model->reset();
        // Byte intake completes at once, so these photos exist before the drop; in the last case
        // six are present and only two places remain.
        for (int i = 0; i < c.present; ++i)
            f.model->add(encode(halves(40 + i, 30), "jpeg"));
        QList<QUrl> urls;
        for (const QString& file : c.files)
            urls.append(QUrl::fromLocalFile(file));
        f.model->add(urls);
        ASSERT_TRUE(f.settle());
        EXPECT_EQ(f.model->msg(), u8(c.msg));
    }
}

// HEIFs that made libheif abort are skipped and counted; the good one, and the answers and notes
// given so far, stay.
TEST(ValuationModel, HostileHeifsAreSkippedAndTheRestTaken)
{
    // heic() returns empty bytes when no encoder is available, and the test is then skipped
    // instead of failing.
    const QByteArray good = heic(800, 600);
    if (good.isEmpty())
        GTEST_SKIP() << "no HEVC encoder to make the file";
    Fixture f;
    // Set before intake so the test can show that skipping files leaves answers and notes as they
    // were.
    f.model->setAnswer(ValQuestion::look, 1);
    f.model->setRepairNote(QStringLiteral("thay pin"));
    const QList<QUrl> urls{
        QUrl::fromLocalFile(
            f.tree.write(QStringLiteral("a.heic"),
                         readAll(fixturePath(QStringLiteral("photos/heic-iden-missing-item-383.heic"))))),
        QUrl::fromLocalFile(f.tree.write(QStringLiteral("good.heic"), good)),
        QUrl::fromLocalFile(f.tree.write(
            QStringLiteral("b.heic"), readAll(fixturePath(QStringLiteral("photos/heic-imginfo-513.heic"))))),
    };
    f.model->add(urls);
    ASSERT_TRUE(f.settle());
    ASSERT_EQ(f.model->photos().size(), 1);
    // The 800×600 HEIC keeps its size as the thumb.
    EXPECT_EQ(f.model->photos().first().thumb.size(), QSize(800, 600));
    EXPECT_EQ(f.model->msg(), u8("Bỏ qua 2 file (không đọc được)."));
    EXPECT_EQ(f.model->answer(ValQuestion::look), 1);
    EXPECT_EQ(f.model->answers().repairNote, QStringLiteral("thay pin"));
}

namespace {

// A stand-in for the photo decoder: a shell script.
QString fakeDecoder(const TempTree& tree, const char* name, const QByteArray& script)
{
    // The script is written into the caller's tree, which outlives every Fixture that runs it.
    QString path = tree.write(QString::fromLatin1(name), "#!/bin/sh\n" + script + "\n");
    // The model has to execute the script, so it needs execute bits; a failed chmod fails the
    // test, but the path is still returned.
    EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    return path;
}

} // namespace

// Whatever becomes of the decoder, the file is skipped with a reason and nothing here waits for it.
TEST(ValuationModel, ADecoderThatDiesHangsOrIsMissingGivesUnreadable)
{
    TempTree scripts;
    // Width 2, height 1, a red and a blue pixel.
    const char* twoPixels = R"(printf '\002\000\000\000\001\000\000\000\377\000\000\377\000\000\377\377')";
    const struct {
        const char* name;
        QString path;
        int photos;
        const char* msg;
        // One second unless a case sets it; only the hanging case raises it to three, so that file
        // is still being decoded when the timer below fires.
        double timeout = 1;
    } cases[] = {
        {"killed", fakeDecoder(scripts, "killed", "kill -KILL $$"), 0, "Bỏ qua 1 file (không đọc được)."},
        {"aborts", fakeDecoder(scripts, "aborts", "cat >/dev/null; kill -ABRT $$"), 0,
         "Bỏ qua 1 file (không đọc được)."},
        {"hangs", fakeDecoder(scripts, "hangs", "exec sleep 30"), 0, "Bỏ qua 1 file (không đọc được).", 3},
        {"missing", scripts.path(QStringLiteral("missing")), 0, "Bỏ qua 1 file (không đọc được)."},
        {"wrong shape", fakeDecoder(scripts, "wrong", "printf nonsense"), 0,
         "Bỏ qua 1 file (không đọc được)."},
        {"too long", fakeDecoder(scripts, "long", QByteArray(twoPixels) + "; printf x"), 0,
         "Bỏ qua 1 file (không đọc được)."},
        {"refuses the pixels", fakeDecoder(scripts, "pixels", "exit 4"), 0,
         "Bỏ qua 1 file (lớn hơn 100 megapixel)."},
        {"answers", fakeDecoder(scripts, "answers", twoPixels), 1, ""},
    };
    // Each case builds a new Fixture with its own decoder path and timeout, so no intake carries
    // over.
    for (const auto& c : cases) {
        PhotoTools::Decoder decoder;
        decoder.path = c.path;
        decoder.timeout = c.timeout;
        Fixture f(decoder);
        f.model->add(f.files(1));
        // The main thread goes on while the decoder runs.
        bool ticked = false;
        // A zero-delay timer fires only while the event loop runs, so its firing within two
        // seconds shows that add did not block on the decoder, even on the one that sleeps 30
        // seconds.
        QTimer::singleShot(0, f.model.get(), [&ticked] { ticked = true; });
        EXPECT_TRUE(QTest::qWaitFor([&ticked] { return ticked; }, 2000)) << c.name;
        // Only the three-second case is sure to still be decoding after the tick, so adding() is
        // checked only there.
        if (c.timeout > 1) {
            EXPECT_TRUE(f.model->adding()) << c.name;
        }
        ASSERT_TRUE(f.settle()) << c.name;
        EXPECT_EQ(f.model->photos().size(), c.photos) << c.name;
        EXPECT_EQ(f.model->msg(), u8(c.msg)) << c.name;
        // Only the decoder that answers yields a photo, and its two pixels must come through in
        // order, red then blue.
        if (c.photos == 1) {
            const QImage& thumb = f.model->photos().first().thumb;
            EXPECT_EQ(thumb.size(), QSize(2, 1));
            EXPECT_EQ(thumb.pixelColor(0, 0), QColor(Qt::red));
            EXPECT_EQ(thumb.pixelColor(1, 0), QColor(Qt::blue));
        }
    }
}

// Byte intake completes before add returns. A 2400×1800 photo comes back as 1600×1200, the same
// 4:3 shape at two thirds the size; bytes that do not decode are dropped with no signal and no
// message.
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
    // Ids stay stable across removal, so the middle photo is removed by an id read beforehand;
    // widths 40, 41 and 42 leave 40 and 42.
    const QUuid second = f.model->photos().at(1).id;
    f.model->removePhoto(second);
    ASSERT_EQ(f.model->photos().size(), 2);
    EXPECT_EQ(f.model->photos().at(1).thumb.width(), 42);

    for (ValQuestion q : {ValQuestion::look, ValQuestion::screen, ValQuestion::acc, ValQuestion::repaired})
        f.model->setAnswer(q, 0);
    // Four answers are not enough; the condition counts as done only once warranty is answered as
    // well.
    EXPECT_FALSE(f.model->conditionDone());
    f.model->setAnswer(ValQuestion::warranty, 2);
    EXPECT_TRUE(f.model->conditionDone());
    f.model->setRepairNote(QStringLiteral("pin"));
    f.model->setStep(3);
    f.model->setShowCamera(true);
    // A placeholder report with no lock reading is enough for send to produce output.
    f.model->send(f.model->summary(HealthReport::placeholder(), std::nullopt, {}));
    ASSERT_TRUE(f.model->output());

    // reset clears the step, answers, photos, output and message, but the camera flag set above
    // stays raised.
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
    // s is built once and sent four times, so every attempt carries the same message.
    const ValSummary s = f.model->summary(HealthReport::placeholder(), std::nullopt, {});

    f.sheetWorks = false;
    // The sheet fails first: its reason is shown, no output is published and the clipboard keeps
    // its earlier text, so nothing is copied until the sheet exists.
    f.model->send(s);
    const QString noSheet = u8("Không tạo được ảnh phiếu: ổ đĩa đã đầy");
    EXPECT_EQ(f.model->msg(), noSheet);
    EXPECT_FALSE(f.model->output());
    EXPECT_EQ(f.clipboard, QStringLiteral("before"));

    // No Desktop at all: nothing happens.
    const QString desktop = f.desktop;
    // With an empty Desktop path send does nothing, and the earlier message stays.
    f.desktop.clear();
    f.model->send(s);
    EXPECT_EQ(f.model->msg(), noSheet);

    // A Desktop that is missing on disk is not created; the reason is shown.
    f.desktop = desktop + QStringLiteral("/gone");
    f.sheetWorks = true;
    f.model->send(s);
    EXPECT_TRUE(f.model->msg().startsWith(QStringLiteral("Không lưu được: ")));
    EXPECT_FALSE(QDir(f.desktop).exists());

    // Back on the real Desktop with a working sheet, the send succeeds: the message is on the
    // clipboard and in messageFile, byte for byte in UTF-8.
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
    // Each case makes a failure from a different step: the sheet writer in one and a missing
    // folder in the other.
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
        // Only the language changes after send, yet msg() comes back in English. The Fixture's
        // destructor puts the language back, so the switch does not reach the next case.
        Lang::setEn(true);
        EXPECT_EQ(f.model->msg(), QString::fromUtf8(c.en)) << c.name;
    }
}
