/*
 * Tests the modal Sheet widget. Presented over a window, it must report exactly once which button
 * id or dismissal closed it, and then delete itself. A LanguageChange must rebuild its title and
 * button texts and reach its content widget. It must also render in light and dark looks with no
 * clipped text. The helpers build ShownText from fixed UTF-8 literals and a button list with or
 * without a cancel role. Each test calls useLook first because the look is shared state, and the
 * render test puts the light look back at its end.
 */
#include "views_support.h"

#include "kit/views/green_button.h"
#include "kit/views/sheet.h"
#include "kit/views/text_label.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The lambda captures only the pointer, so the text must outlive the ShownText, which a string
// literal does; each call returns the same string.
ShownText fixed(const char* text)
{
    return ShownText([text] { return QString::fromUtf8(text); });
}

// Buttons are appended in the order cancel (optional), secondary, primary. With withCancel false
// there is no cancel-role button, and the Escape case relies on that to get an empty id.
QList<SheetButton> buttons(bool withCancel)
{
    QList<SheetButton> b;
    if (withCancel)
        b.append({QStringLiteral("cancel"), fixed("Huỷ"), SheetButton::Role::cancel});
    b.append({QStringLiteral("later"), fixed("Để sau"), SheetButton::Role::secondary});
    b.append({QStringLiteral("go"), fixed("Xoá"), SheetButton::Role::primary});
    return b;
}

TEST(Sheet, GivesTheIdOfWhatClosedIt)
{
    useLook(false, false);
    // Each case pairs a way of closing with the id the callback must receive. Escape and closing
    // the sheet both report the cancel button's id, and Escape with no cancel button reports an
    // empty QString.
    struct Case {
        const char* name;
        bool withCancel;
        std::function<void(Sheet&)> close;
        QString expected;
    } cases[] = {
        {"primary", true, [](Sheet& s) { QTest::mouseClick(s.button(QStringLiteral("go")), Qt::LeftButton); },
         QStringLiteral("go")},
        {"secondary", true,
         [](Sheet& s) { QTest::mouseClick(s.button(QStringLiteral("later")), Qt::LeftButton); },
         QStringLiteral("later")},
        {"cancel button", true,
         [](Sheet& s) { QTest::mouseClick(s.button(QStringLiteral("cancel")), Qt::LeftButton); },
         QStringLiteral("cancel")},
        {"Escape", true, [](Sheet& s) { QTest::keyClick(&s, Qt::Key_Escape); }, QStringLiteral("cancel")},
        {"Escape without a cancel button", false, [](Sheet& s) { QTest::keyClick(&s, Qt::Key_Escape); },
         QString()},
        {"the window closed", true, [](Sheet& s) { s.close(); }, QStringLiteral("cancel")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh, shown parent, because the sheet is expected to be window-modal
        // over it.
        QWidget window;
        window.resize(980, 640);
        window.show();
        auto* sheet =
            new Sheet(fixed("Xoá vĩnh viễn 3 mục?"), new TextLabel(QStringLiteral("Không thể hoàn tác.")),
                      buttons(c.withCancel), &window);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        std::optional<QString> got;
        int calls = 0;
        // The QPointer turns null when the sheet is destroyed, so self-deletion can be checked
        // without touching a dangling pointer.
        const QPointer<Sheet> alive(sheet);
        // The callback records the choice and counts its calls, so a second report for the same
        // close would show up as calls == 2.
        sheet->present([&](const QString& choice) {
            got = choice;
            ++calls;
        });
        settle();
        ASSERT_TRUE(sheet->isVisible());
        c.close(*sheet);
        settle();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected);
        EXPECT_EQ(calls, 1);
        // The short wait and a second settle let events queued on the loop, such as a pending
        // deletion, run before alive is checked.
        QTest::qWait(1);
        settle();
        EXPECT_TRUE(alive.isNull()); // it deleted itself
    }
}

// A LanguageChange makes the title and the buttons' titles again and goes on to the content.
TEST(Sheet, ALanguageChangeMakesItsTextsAgainAndReachesItsContent)
{
    useLook(false, false);
    // Counts only LanguageChange events, so the last check shows the sheet passes exactly one on
    // to its content.
    struct Content : QWidget {
        int changes = 0;
        void changeEvent(QEvent* event) override
        {
            changes += event->type() == QEvent::LanguageChange;
            QWidget::changeEvent(event);
        }
    };
    // The texts are lambdas reading word by reference. Changing word and then sending
    // LanguageChange proves the sheet asks its ShownText again instead of keeping the first
    // string.
    QString word = QStringLiteral("Xoá");
    QWidget window;
    auto* content = new Content;
    auto* sheet = new Sheet(
        ShownText([&] { return word + QStringLiteral(" 3 mục?"); }), content,
        {{QStringLiteral("go"), ShownText([&] { return word; }), SheetButton::Role::primary}}, &window);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Xoá 3 mục?"));
    word = QStringLiteral("Delete");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(sheet, &change);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Delete 3 mục?"));
    QStringList labels;
    // The title is also shown in a TextLabel inside the sheet, so the new text must appear among
    // the labels and not only in windowTitle.
    for (const TextLabel* label : sheet->findChildren<TextLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Delete 3 mục?"))) << labels.join(u'|').toStdString();
    EXPECT_EQ(static_cast<CapsuleButton*>(sheet->button(QStringLiteral("go")))->title(),
              QStringLiteral("Delete"));
    EXPECT_EQ(content->changes, 1);
    delete sheet;
}

TEST(Sheet, RendersInBothLooksWithEveryText)
{
    for (const bool dark : {false, true}) {
        useLook(dark, false);
        QWidget window;
        window.resize(980, 640);
        auto* sheet = new Sheet(fixed("Xoá vĩnh viễn 3 mục?"),
                                new TextLabel(QStringLiteral("Không thể hoàn tác.")), buttons(true), &window);
        // adjustSize gives the sheet its preferred size before clippedTexts checks that every text
        // fits.
        sheet->adjustSize();
        EXPECT_TRUE(clippedTexts(sheet).isEmpty()) << clippedTexts(sheet).join(u'\n').toStdString();
        renderAndSave(sheet, dark ? QStringLiteral("sheet_dark") : QStringLiteral("sheet_light"));
        delete sheet;
    }
    // Puts the light look back so later tests start from the same state.
    useLook(false, false);
}

} // namespace
