#pragma once

#include <QWidget>

class TextLabel;

// The heading block at the top of a screen: a small line over the large title.
class PageHeader : public QWidget {
    Q_OBJECT
public:
    PageHeader(const QString& title, const QString& sub, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& sub);
    // Lets one of its two labels wrap (a name read from the machine, a narrow column); the header
    // then grows to the height its width needs.
    void wrap(TextLabel* label);

    TextLabel* titleLabel() const { return title_; }
    TextLabel* subLabel() const { return sub_; }

private:
    TextLabel* title_;
    TextLabel* sub_;
};
