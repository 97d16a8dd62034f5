// The long list with 100,000 rows (a download folder's worth of files, in sections, with some
// duplicate groups): the model filled and the view shown, one scroll step painted, every row ticked,
// and an update in place that changes a tenth of the sizes.
#include "kit/item_list_model.h"
#include "kit/views/item_list_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100'000;

// Builds 100,000 rows in 100 sections, one header before each thousand rows, which is why the list
// reserves 100,100 entries. Every 500th row becomes a group of three copies with ids suffixed "#0"
// to "#2", 200 groups in all.
QList<ListItem> rows(int sizeSeed = 0)
{
    QList<ListItem> items;
    items.reserve(kRows + kRows / 1000);
    for (int i = 0; i < kRows; ++i) {
        if (i % 1000 == 0)
            items.append(
                ListItem::header(QStringLiteral("h%1").arg(i), QStringLiteral("Thư mục %1").arg(i / 1000)));
        ListItem r;
        r.id = QStringLiteral("/home/lan/Tải về/%1/tệp-%2.dmg").arg(i / 1000).arg(i);
        r.title = QStringLiteral("tệp-%1.dmg").arg(i);
        r.subtitle = QStringLiteral("/home/lan/Tải về/%1").arg(i / 1000);
        // sizeSeed changes only every tenth row. For i = 10, seed 0 gives "370 MB" and seed 1
        // gives "371 MB", so rows(1) and rows(2) each differ from the previous list in a tenth of
        // the sizes.
        r.size = QStringLiteral("%1 MB").arg((i * 37 + (i % 10 == 0 ? sizeSeed : 0)) % 5000);
        r.filePath = r.id;
        if (i % 500 == 0) {
            r.kind = ListItem::Kind::group;
            for (int c = 0; c < 3; ++c) {
                ListItem copy = r;
                copy.kind = ListItem::Kind::row;
                copy.id += QStringLiteral("#%1").arg(c);
                r.children.append(copy);
            }
        }
        items.append(std::move(r));
    }
    return items;
}

struct Shown {
    // The model is declared before the view, so the view is destroyed first and never outlives the
    // model it shows.
    std::unique_ptr<ItemListModel> model = std::make_unique<ItemListModel>();
    std::unique_ptr<ItemListView> view;

    void show(QList<ListItem> items)
    {
        model->setItems(std::move(items));
        view = std::make_unique<ItemListView>(model.get());
        view->resize(932, 520);
        view->show();
        // A double-size image at device pixel ratio 2 paints as a high-density screen would. The
        // render makes the first paint part of showing.
        QImage image(view->viewport()->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        QPainter p(&image);
        view->viewport()->render(&p);
    }
};

void fillAndShow(benchmark::State& state)
{
    const QList<ListItem> items = rows();
    for (auto _ : state) {
        // Copying the rows and destroying the previous model and view happen while timing is
        // paused, so only filling, view creation and the first paint are measured.
        state.PauseTiming();
        QList<ListItem> copy = items;
        {
            Shown s;
            state.ResumeTiming();
            s.show(std::move(copy));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void scrollStep(benchmark::State& state)
{
    Shown s;
    s.show(rows());
    QScrollBar* bar = s.view->verticalScrollBar();
    QImage image(s.view->viewport()->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    int step = 0;
    for (auto _ : state) {
        // One wheel step: three lines, then the whole viewport drawn.
        bar->setValue((++step * 3 * ItemListDelegate::kRowHeight) % bar->maximum());
        QPainter p(&image);
        s.view->viewport()->render(&p);
    }
}

void tickAll(benchmark::State& state)
{
    Shown s;
    s.show(rows());
    // Alternating on and off makes every iteration change the state of every row.
    bool on = true;
    for (auto _ : state) {
        s.model->tickAll(on);
        on = !on;
    }
}

void updateInPlace(benchmark::State& state)
{
    Shown s;
    s.show(rows());
    const QList<ListItem> a = rows(1);
    const QList<ListItem> b = rows(2);
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Alternating between the two prepared lists means each update changes a tenth of the
        // sizes relative to the list already shown. The first update compares rows(1) with
        // rows(0).
        QList<ListItem> next = first ? a : b;
        first = !first;
        state.ResumeTiming();
        s.model->setItems(std::move(next));
    }
}

} // namespace

BENCHMARK(fillAndShow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(scrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(tickAll)->Unit(benchmark::kMillisecond);
BENCHMARK(updateInPlace)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // The offscreen platform is chosen only when none is set, so a run can still ask for a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
