/*
 * Checks the Dialogs helpers saveFile, openFiles and ask by driving the modal dialogs they open.
 * Each call blocks in its dialog's own event loop, so onNextDialog is armed first: a polling timer
 * finds the active modal dialog, inspects it, sends keys or clicks, and closes it, after which the
 * call returns. The tests cover labels in the interface language, palettes taken from the current
 * look, keys held from before the dialog opened, and the question asked before a file is
 * overwritten. The fixture resets the look after each test and gives a temporary directory to save
 * into.
 */
#include "views_support.h"

#include "kit/views/control_look.h"
#include "kit/views/dialogs.h"
#include "test_support.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the next modal dialog other than `besides` once it shows; the dialog runs its own
// event loop meanwhile.
void onNextDialog(const std::function<void(QDialog&)>& act, QWidget* besides = nullptr)
{
    // The timer has no parent and deletes itself once it acts; it polls every 5 ms because the
    // caller is about to block in the dialog.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act, besides] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // besides lets a nested call skip the dialog already open, so it waits for the one opened
        // on top.
        if (!dialog || dialog == besides || !dialog->isVisible())
            return;
        // The timer stops before act, because act may open another modal loop in which the timer
        // would otherwise fire again on the same dialog.
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}

void send(QDialog& dialog, QEvent::Type type, Qt::Key key, bool autoRepeat, quint64 time = 0)
{
    // Keys go to the focused child when there is one, as a real key press would.
    QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    // The timestamp lets the dialog tell a release and press with the same time apart from a fresh
    // press.
    event.setTimestamp(time);
    QApplication::sendEvent(target, &event);
    // Processing events lets the dialog act on each key before the next is sent.
    QApplication::processEvents();
}

QStringList buttonTexts(QWidget& dialog)
{
    QStringList texts;
    // Buttons without text are skipped and the rest sorted, so the comparison does not depend on
    // layout order.
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        if (!b->text().isEmpty())
            texts << b->text();
    texts.sort();
    return texts;
}

// The title and the five labels of a file dialog, after making sure it is Qt's own (a desktop's
// native dialog would show none of them).
QStringList labelsOf(QDialog& d)
{
    auto& f = dynamic_cast<QFileDialog&>(d);
    EXPECT_TRUE(f.testOption(QFileDialog::DontUseNativeDialog));
    // Title first, then the LookIn, FileName, FileType, Accept and Reject labels in that order, as
    // the expected lists are written.
    QStringList labels{f.windowTitle()};
    for (const auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                             QFileDialog::Accept, QFileDialog::Reject})
        labels << f.labelText(label);
    return labels;
}

class DialogsTest : public ::testing::Test {
protected:
    // useLook is global; resetting it to light Vietnamese keeps one test's look from reaching the
    // next.
    void TearDown() override { useLook(false, false); }
    TempTree t;
};

TEST_F(DialogsTest, FileDialogsAndQuestionsSpeakTheInterfaceLanguage)
{
    struct Case {
        bool english;
        QStringList save, open, questionButtons;
    } cases[] = {
        {false,
         {QStringLiteral("Lưu PDF"), QStringLiteral("Thư mục:"), QStringLiteral("Tên file:"),
          QStringLiteral("Loại file:"), QStringLiteral("Lưu"), QStringLiteral("Huỷ")},
         {QStringLiteral("Chọn ảnh tình trạng máy (jpg, png, heic)"), QStringLiteral("Thư mục:"),
          QStringLiteral("Tên file:"), QStringLiteral("Loại file:"), QStringLiteral("Mở"),
          QStringLiteral("Huỷ")},
         {QStringLiteral("Huỷ"), QStringLiteral("Đưa vào Thùng rác")}},
        {true,
         {QStringLiteral("Save PDF"), QStringLiteral("Look in:"), QStringLiteral("File name:"),
          QStringLiteral("File type:"), QStringLiteral("Save"), QStringLiteral("Cancel")},
         {QStringLiteral("Choose photos of the computer's condition (jpg, png, heic)"),
          QStringLiteral("Look in:"), QStringLiteral("File name:"), QStringLiteral("File type:"),
          QStringLiteral("Open"), QStringLiteral("Cancel")},
         {QStringLiteral("Cancel"), QStringLiteral("Move to Trash")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English" : "Vietnamese");
        // The second argument of useLook picks English.
        useLook(false, c.english);

        QStringList save;
        onNextDialog([&](QDialog& d) {
            save = labelsOf(d);
            // Rejecting the dialog makes saveFile return an empty string.
            d.reject();
        });
        EXPECT_EQ(Dialogs::saveFile(nullptr, {L("Lưu PDF"), t.root(), QStringLiteral("a.pdf"),
                                              QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")}),
                  QString());
        EXPECT_EQ(save, c.save);

        QStringList open;
        onNextDialog([&](QDialog& d) {
            open = labelsOf(d);
            d.reject();
        });
        EXPECT_TRUE(Dialogs::openFiles(nullptr, L("Chọn ảnh tình trạng máy (jpg, png, heic)"),
                                       QStringLiteral("*.jpg *.png"))
                        .isEmpty());
        EXPECT_EQ(open, c.open);

        QString title;
        QStringList buttons;
        onNextDialog([&](QDialog& d) {
            title = d.windowTitle();
            buttons = buttonTexts(d);
            d.reject();
        });
        // ask returns false when rejected; its window title is the program's name in both
        // languages.
        EXPECT_FALSE(Dialogs::ask(QStringLiteral("?"), QStringLiteral("…"), L("Đưa vào Thùng rác")));
        EXPECT_EQ(title, QStringLiteral("Kelvaro"));
        EXPECT_EQ(buttons, c.questionButtons);
    }
}

TEST_F(DialogsTest, DialogsTakeTheLookTheyOpenIn)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        useLook(dark, false);
        // themedPalette gives the colours this look should produce.
        const QPalette look = themedPalette(dark);
        const auto check = [&](QDialog& d) {
            EXPECT_EQ(d.palette().color(QPalette::Window), look.color(QPalette::Window));
            EXPECT_EQ(d.palette().color(QPalette::WindowText), look.color(QPalette::WindowText));
            // Disabled ones too: without a name the save button is.
            for (const QWidget* child : d.findChildren<QPushButton*>())
                EXPECT_EQ(child->palette().color(QPalette::Button), look.color(QPalette::Button))
                    << child->isEnabled();
            for (const QWidget* child : d.findChildren<QLineEdit*>())
                EXPECT_EQ(child->palette().color(QPalette::Base), look.color(QPalette::Base));
            d.reject();
        };
        onNextDialog(check);
        Dialogs::saveFile(nullptr, {L("Lưu PDF"), t.root(), QString(), QString(), QString()});
        onNextDialog(check);
        Dialogs::ask(QStringLiteral("?"), QStringLiteral("…"), L("Đưa vào Thùng rác"), true);
    }
}

TEST_F(DialogsTest, KeysHeldFromBeforeAnswerNothing)
{
    useLook(false, false);
    // A key held from before reaches the dialog first: presses marked auto-repeated, and X11's
    // unmarked release and press pairs with one time stamp. It stays open until a fresh press.
    const auto heldThenFresh = [](Qt::Key fresh, bool* stayedOpen) {
        return [fresh, stayedOpen](QDialog& d) {
            for (const Qt::Key held : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                send(d, QEvent::KeyPress, held, true);
                send(d, QEvent::KeyRelease, held, false, 1000);
                send(d, QEvent::KeyPress, held, false, 1000);
            }
            *stayedOpen = d.isVisible();
            // A release at 1040 and a press at 1500 form a fresh press, which the dialog acts on.
            send(d, QEvent::KeyRelease, fresh, false, 1040);
            send(d, QEvent::KeyPress, fresh, false, 1500);
        };
    };

    bool saveOpen = false;
    onNextDialog(heldThenFresh(Qt::Key_Return, &saveOpen));
    const QString saved = Dialogs::saveFile(nullptr, {L("Lưu PDF"), t.root(), QStringLiteral("phieu.pdf"),
                                                      QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")});
    // The dialog stayed open through the held keys, and the fresh Return saved under the suggested
    // name.
    EXPECT_TRUE(saveOpen);
    EXPECT_EQ(QFileInfo(saved).fileName(), QStringLiteral("phieu.pdf"));

    struct Case {
        Qt::Key fresh;
        bool answer;
    } cases[] = {{Qt::Key_Return, true}, {Qt::Key_Escape, false}};
    for (const Case& c : cases) {
        bool open = false;
        onNextDialog(heldThenFresh(c.fresh, &open));
        EXPECT_EQ(Dialogs::ask(QStringLiteral("Dọn?"), QStringLiteral("…"), L("Đưa vào Thùng rác")),
                  c.answer);
        EXPECT_TRUE(open);
    }
}

TEST_F(DialogsTest, SavingOverAFileAsksInOurWordsFirst)
{
    useLook(false, false);
    // A file already at the suggested name makes saving ask before overwriting.
    const QString existing = t.write(QStringLiteral("phieu.pdf"), "old");
    struct Case {
        const char* button;
        bool saves;
    } cases[] = {{"Huỷ", false}, {"Thay thế", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QString question;
        QStringList buttons;
        bool saveStillOpen = false;
        onNextDialog([&](QDialog& save) {
            // The nested call skips the save dialog and waits for the question box that opens over
            // it once accept is called.
            onNextDialog(
                [&](QDialog& box) {
                    question = dynamic_cast<QMessageBox&>(box).text();
                    buttons = buttonTexts(box);
                    for (QPushButton* b : box.findChildren<QPushButton*>())
                        if (b->text() == QString::fromUtf8(c.button))
                            b->click();
                    // After the answer the save dialog is read 20 ms later: it has closed if the
                    // file is replaced and stays open after cancelling, and it is then rejected.
                    QTimer::singleShot(20, &save, [&] {
                        saveStillOpen = save.isVisible();
                        save.reject();
                    });
                },
                &save);
            save.accept(); // the suggested name: the file that is there
        });
        const QString chosen =
            Dialogs::saveFile(nullptr, {L("Lưu PDF"), t.root(), QStringLiteral("phieu.pdf"),
                                        QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")});
        // The question quotes the file name and uses the program's own Vietnamese wording and
        // buttons.
        EXPECT_EQ(question, QStringLiteral("“phieu.pdf” đã có. Thay thế?"));
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("Huỷ"), QStringLiteral("Thay thế")}));
        // Replacing returns the existing path; cancelling and then rejecting the save dialog
        // returns an empty string.
        EXPECT_EQ(chosen, c.saves ? existing : QString());
        EXPECT_EQ(saveStillOpen, !c.saves);
    }
}

} // namespace
