#pragma once

#include <QList>
#include <QWidget>

#include <cstdint>

#include <functional>

class JunkModel;
class GreenButton;
class ItemListModel;
class ItemListView;
class TextLabel;

// The list inside the clean detail sheet: every scanned item by kind, with boxes for the items of
// picked kinds (ticked unless excluded) and for the downloads (ticked when picked by hand), the
// kind's notes, and the picked total. Ticks write the junk model's exclusions and picked downloads.
class CleanDetail : public QWidget {
    Q_OBJECT
public:
    explicit CleanDetail(JunkModel& junk, QWidget* parent = nullptr);

    // Opens the sheet over parent's window; any close sets showDetail back to false, then closed runs.
    static void present(JunkModel& junk, QWidget* parent, std::function<void()> closed);

    // Every text anew from the model, in the language of the moment; rows keep their ticks, the
    // selection and the scroll position.
    void refresh();
    ItemListModel* listModel() const { return model_; }
    TextLabel* total() const { return total_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void writeTick(const QString& row);
    void writeTicks();
    void showTotal(std::int64_t bytes);

    JunkModel& junk_;
    ItemListModel* model_;
    ItemListView* list_;
    TextLabel* total_;
    GreenButton* reveal_;
    bool writing_ = false;
    // Where the rows with a box lie in the list: rows first … first + count - 1 show the items of
    // the category at that index in the model's junk, in order.
    struct Span {
        qsizetype category;
        int first;
        int count;
    };
    QList<Span> spans_;
    std::int64_t selected_ = 0;
};
