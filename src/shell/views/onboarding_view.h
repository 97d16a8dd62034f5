#pragma once

#include "shell/onboarding_model.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class CapsuleButton;
class Motion;
class OnboardingIcon;
class PageDots;
class TextButton;

// The page area of the introduction: a soft background and the current page, which slides in
// from the side it comes from (or fades, with less motion) when the page changes.
class OnboardingPages : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingPages(OnboardingModel& model, QWidget* parent = nullptr);

    QWidget* current() const { return current_; }
    OnboardingIcon* icon() const { return icon_; }
    bool animating() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void turn();
    void place();
    QWidget* makePage(const OnboardingPage& page);

    OnboardingModel& model_;
    int shownPage_ = -1;
    QPointer<QWidget> current_;
    OnboardingIcon* icon_ = nullptr;
    QPixmap leaving_; // the page moving out
    bool leavingForward_ = true;
    bool fadeOnly_ = false;
    Motion* progress_; // 0 at the start of a turn, 1 when the new page stands
};

// The first-run introduction's content (720 × 500): the pages, a divider and the control bar with
// Skip, Back, the page dots and Next. It observes the model and refreshes the bar in place.
class OnboardingView : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingView(OnboardingModel& model, QWidget* parent = nullptr);

    OnboardingPages* pages() const { return pages_; }
    TextButton* skipButton() const { return skip_; }
    TextButton* backButton() const { return back_; }
    CapsuleButton* nextButton() const { return next_; }
    PageDots* dots() const { return dots_; }

private:
    void refresh();

    OnboardingModel& model_;
    OnboardingPages* pages_;
    TextButton* skip_;
    TextButton* back_;
    PageDots* dots_;
    CapsuleButton* next_;
};

// The illustration of a page: a 110-point tile with the page's symbol in its colour, or the logo.
// It bounces a little when its page arrives, unless the desktop asks for less motion.
class OnboardingIcon : public QWidget {
    Q_OBJECT
public:
    OnboardingIcon(const OnboardingPage& page, bool dark, QWidget* parent = nullptr);

    void bounce();
    double scale() const;

private:
    void paintTile(QPainter& p) const;

    OnboardingPage page_;
    bool dark_;
    Motion* scale_;
};

// One dot per page, the current one long and green; pressing a dot shows its page.
class PageDots : public QWidget {
    Q_OBJECT
public:
    explicit PageDots(OnboardingModel& model, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QRect dotRect(int index) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    OnboardingModel& model_;
};
