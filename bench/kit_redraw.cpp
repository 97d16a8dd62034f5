// What one redraw of a screen built from the kit costs: a 1120 × 700 page on the pastel background
// with glass cards, rows, tiles with icon squares and the score ring, drawn whole as the two-second
// refresh of a screen does, with the shadow and symbol caches warm and, for comparison, cold.
#include "kit/views/big_ring.h"
#include "kit/views/card.h"
#include "kit/views/hover.h"
#include "kit/views/icon_square.h"
#include "kit/views/pastel_background.h"
#include "kit/views/rows.h"
#include "kit/views/text_label.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>

#include <benchmark/benchmark.h>

namespace {

QWidget* page()
{
    auto* bg = new PastelBackground;
    auto* grid = new QGridLayout(bg);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(14);
    grid->addWidget(new BigRing(0.87, 164, 17, QStringLiteral("87"), QStringLiteral("/ 100 điểm")), 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto* tile = new GlassFrame(22, 0.55);
        auto* box = new QVBoxLayout(tile);
        box->addWidget(new IconSquare(QStringLiteral("trash.fill"), QColor(26, 168, 158), 34));
        box->addWidget(
            new TextLabel(QStringLiteral("%1,2 GB").arg(i + 1), 27, QFont::Bold, Tone::primaryText()));
        hoverLift(tile, QStringLiteral("tile"), 22, true);
        grid->addWidget(tile, 0, i + 1);
    }
    for (int c = 0; c < 3; ++c) {
        auto* card = new Card(16);
        card->addWidget(new CardTitle(QStringLiteral("Ổ SSD")));
        QList<Rows::Item> items;
        for (int r = 0; r < 6; ++r)
            items.append({QStringLiteral("S.M.A.R.T."), QStringLiteral("Tốt")});
        card->addWidget(new Rows(items));
        grid->addWidget(card, 1, c * 2, 1, c == 2 ? 1 : 2);
    }
    bg->resize(1120, 700);
    bg->show();
    return bg;
}

void redraw(benchmark::State& state, bool warm)
{
    QWidget* w = page();
    QImage image(w->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            QPixmapCache::clear();
            state.ResumeTiming();
        }
        QPainter p(&image);
        w->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    delete w;
}

void warmRedraw(benchmark::State& state)
{
    redraw(state, true);
}
void coldRedraw(benchmark::State& state)
{
    redraw(state, false);
}

} // namespace

BENCHMARK(warmRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(coldRedraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
