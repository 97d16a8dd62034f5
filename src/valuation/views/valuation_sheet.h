#pragma once

#include "platform/file_write.h"
#include "valuation/val_summary.h"

#include <QImage>
#include <QList>
#include <QWidget>

// The one-page picture of a request for the shop: header with the logo and date, the machine, the
// facts read, the condition answers and notes, the inspection results, the photos and a footer.
// 595 points wide, as high as its content; always in the light palette when exported.
class ValuationSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 595;

    ValuationSheet(const ValSummary& s, const QList<QImage>& thumbs, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Renders the sheet to a PNG at scale 2 in the light palette (the request folder's sheet image).
WriteResult writeValuationSheet(const ValSummary& s, const QList<QImage>& thumbs, const QString& path);
