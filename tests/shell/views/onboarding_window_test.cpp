#include "test_support.h"
#include "views_support.h"

#include "kit/views/aux_windows.h"
#include "kit/views/capsule_button.h"
#include "kit/views/text_button.h"
#include "platform/accessibility.h"
#include "shell/views/onboarding_view.h"
#include "shell/views/onboarding_window.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class OnboardingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useLook(false, false);
        window = new OnboardingWindow(m.prefs, m.defaults, QStringLiteral("0.7"), [this] { ++mainShown; });
        window->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(window, &OnboardingWindow::closed, [this] { ++closed; });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        view = window->findChild<OnboardingView*>();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        if (closed == 0)
            window->close();
    }

    void key(Qt::Key k) { QTest::keyClick(view->nextButton(), k); }
    bool seen() const
    {
        return m.defaults.stringValue(QStringLiteral("onboardingSeen")) == QStringLiteral("0.7");
    }

    ViewModels m;
    OnboardingWindow* window = nullptr;
    OnboardingView* view = nullptr;
    int mainShown = 0;
    int closed = 0;
};

} // namespace

TEST_F(OnboardingTest, KeysPageThroughAndReturnOnTheLastPageFinishes)
{
    OnboardingModel& m = window->model();
    EXPECT_TRUE(view->backButton()->isHidden());
    key(Qt::Key_Left); // nothing before the first page
    EXPECT_EQ(m.page(), 0);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    key(Qt::Key_Enter);
    EXPECT_EQ(m.page(), 3);
    EXPECT_FALSE(view->backButton()->isHidden());
    key(Qt::Key_Left);
    EXPECT_EQ(m.page(), 2);
    EXPECT_FALSE(m.forward());
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(m.page(), 4);
    EXPECT_EQ(view->nextButton()->title(), QStringLiteral("Bắt đầu"));
    EXPECT_TRUE(view->skipButton()->isHidden());
    EXPECT_FALSE(seen());

    key(Qt::Key_Return);
    EXPECT_TRUE(seen());
    EXPECT_EQ(mainShown, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(OnboardingTest, EscapeOnAnyPageFinishes)
{
    key(Qt::Key_Right);
    key(Qt::Key_Escape);
    EXPECT_TRUE(seen());
    EXPECT_EQ(mainShown, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(OnboardingTest, ClosingFromTheTitleBarRecordsButDoesNotOpenTheMainWindow)
{
    window->close();
    EXPECT_TRUE(seen());
    EXPECT_EQ(mainShown, 0);
    EXPECT_EQ(closed, 1);
}

TEST_F(OnboardingTest, TheWindowIsTitledAndClosableOnly)
{
    // Without the customising hint a window manager adds its own minimise and maximise buttons; some
    // ignore that hint and go by the window's type and fixed size.
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowFullscreenButtonHint));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_F(OnboardingTest, SkipFinishesAndDotsPickPages)
{
    OnboardingModel& m = window->model();
    const QRect third = view->dots()->dotRect(2);
    QTest::mouseClick(view->dots(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(m.page(), 2);
    EXPECT_TRUE(m.forward());
    QTest::mouseClick(view->dots(), Qt::LeftButton, {}, view->dots()->dotRect(2).center());
    EXPECT_EQ(m.page(), 2);
    EXPECT_FALSE(m.forward());

    view->skipButton()->click();
    EXPECT_TRUE(seen());
    EXPECT_EQ(mainShown, 1);
}

TEST_F(OnboardingTest, KeysTypedInAnotherWindowPassUnchanged)
{
    QLineEdit other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QTest::keyClicks(&other, QStringLiteral("ab"));
    QTest::keyClick(&other, Qt::Key_Left);
    QTest::keyClick(&other, Qt::Key_Escape);
    QTest::keyClick(&other, Qt::Key_Return);
    EXPECT_EQ(other.text(), QStringLiteral("ab"));
    EXPECT_EQ(other.cursorPosition(), 1); // the left arrow moved the cursor
    EXPECT_EQ(window->model().page(), 0);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(seen());
}

TEST(OnboardingShow, ASecondRequestFrontsTheOpenWindow)
{
    useLook(false, false);
    ViewModels m;
    int mainShown = 0;
    OnboardingWindow* first = OnboardingWindow::showOrFront(m.prefs, m.defaults, [&] { ++mainShown; });
    EXPECT_EQ(AuxWindows::find(QStringLiteral("onboarding")), first);
    EXPECT_EQ(first->objectName(), QStringLiteral("kelvaro.onboarding"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Giới thiệu tính năng"));
    EXPECT_EQ(first->size(), QSize(720, 500));
    first->model().next();
    EXPECT_EQ(OnboardingWindow::showOrFront(m.prefs, m.defaults, [&] { ++mainShown; }), first);
    EXPECT_EQ(first->model().page(), 1);

    QPointer<OnboardingWindow> gone(first);
    first->finish();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AuxWindows::find(QStringLiteral("onboarding")), nullptr);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(mainShown, 1);
    EXPECT_FALSE(OnboardingModel::needsShow(m.defaults, OnboardingModel::major()));

    // Opened again: a fresh window on the first page.
    OnboardingWindow* again = OnboardingWindow::showOrFront(m.prefs, m.defaults, {});
    EXPECT_EQ(again->model().page(), 0);
    again->close();
}

TEST(OnboardingPagesMotion, ANewPageSlidesInAndTheIllustrationSettles)
{
    useLook(false, false);
    Accessibility::setReduceMotionOverride(false);
    OnboardingModel model;
    OnboardingView view(model);
    view.show();
    settle();
    QWidget* first = view.pages()->current();
    model.next();
    EXPECT_NE(view.pages()->current(), first);
    EXPECT_TRUE(view.pages()->animating());
    EXPECT_NE(view.pages()->current()->x(), 0); // coming in from the trailing edge
    EXPECT_GT(view.pages()->current()->x(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.pages()->animating(); }, 3000));
    EXPECT_EQ(view.pages()->current()->geometry(), view.pages()->rect());
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(view.pages()->icon()->scale() - 1) < 1e-3; }, 3000));

    model.back(); // going back, the page comes from the leading edge
    EXPECT_LT(view.pages()->current()->x(), 0);

    // With less motion the pages only fade: no slide, no bounce.
    Accessibility::setReduceMotionOverride(true);
    model.next();
    EXPECT_EQ(view.pages()->current()->x(), 0);
    EXPECT_EQ(view.pages()->icon()->scale(), 1);
}
