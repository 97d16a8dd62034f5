#pragma once

#include "valuation/val_summary.h"
#include "valuation/valuation_export.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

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

// The exporter's PNG writer: view, file, scale, light palette forced, no overwriting.
using PngWriter =
    std::function<bool(QWidget& view, const QString& path, qreal scale, bool forceLight, bool noOverwrite)>;

// The request folder's sheet image: the sheet rendered by `png` at scale 2 in the light palette.
ValuationExport::SheetWriter valuationSheetWriter(PngWriter png);
