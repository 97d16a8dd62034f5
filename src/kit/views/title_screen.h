#pragma once

#include <QWidget>

class TextLabel;

// What the content area shows for a screen whose own view is not built yet: its title alone.
class TitleScreen : public QWidget {
    Q_OBJECT
public:
    explicit TitleScreen(const QString& title, QWidget* parent = nullptr);

    TextLabel* titleLabel() const { return title_; }

private:
    TextLabel* title_;
};
