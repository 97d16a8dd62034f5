#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

// The vertical scroll container of the screens. Its content keeps its place in the layout, while
// the scrolling and clipping area reaches `bleed` further left and right, so the shadows of cards
// at the edges are not cut. The scroll area is a sibling that follows this widget's geometry;
// the content hosts the underlays of what it holds.
class Scroller : public QWidget {
    Q_OBJECT
public:
    // Takes `content` as its own.
    Scroller(int bleed, QWidget* content, QWidget* parent = nullptr);
    ~Scroller() override;

    QScrollArea* area() const { return area_; }
    QWidget* content() const { return content_; }
    int bleed() const { return bleed_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void styleIndicator();

    int bleed_;
    QWidget* content_;
    QPointer<QScrollArea> area_;
    QPointer<QScrollBar> indicator_;
    QPointer<QObject> indicatorObject_; // the same, for comparing while it is being destroyed
    bool indicatorDark_ = false;
};
