#pragma once

#include "report/report_card_model.h"

#include <QList>
#include <QWidget>

class TextLabel;

// The health certificate: a band of brand green, the header with the logo, the machine and serial
// lines, the score tiles, the fact rows and the footer, 420 points wide and as high as its content.
// Its colours follow the palette when it paints, so one widget serves the preview (themed) and the
// exported page (light).
class ReportCard : public QWidget {
    Q_OBJECT
public:
    explicit ReportCard(const ReportCardModel& model, QWidget* parent = nullptr);

    static constexpr int kWidth = 420;

    // Shows another report in place.
    void setModel(const ReportCardModel& model);
    const ReportCardModel& model() const { return model_; }

    struct TileView {
        QWidget* box;
        TextLabel* value;
        TextLabel* label;
    };
    struct RowView {
        TextLabel* label;
        TextLabel* value;
    };
    const QList<TileView>& tiles() const { return tiles_; }
    const QList<RowView>& rows() const { return rows_; }
    // Why there is no overall score; hidden when there is one.
    TextLabel* unreadNote() const { return unreadNote_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuildTiles();
    void rebuildRows();

    ReportCardModel model_;
    TextLabel* title_;
    TextLabel* byLine_;
    TextLabel* machine_;
    TextLabel* serial_;
    TextLabel* unreadNote_;
    TextLabel* footerBy_;
    TextLabel* footerNote_;
    TextLabel* downloadLead_;
    TextLabel* domain_;
    QWidget* tileRow_;
    QWidget* rowBox_;
    QList<TileView> tiles_;
    QList<RowView> rows_;
};

// The exported page: the card on a light grey margin of 24 points, 468 points wide.
class ReportPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportPage(const ReportCardModel& model, QWidget* parent = nullptr);

    static constexpr int kMargin = 24;
    ReportCard* card() const { return card_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ReportCard* card_;
};
