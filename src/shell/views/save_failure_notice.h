#pragma once

#include <QWidget>

class Notice;
class SaveFailures;
class TextButton;

// The warning that the program's state could not be saved and will not survive a restart, with a
// button to say it was read; hidden while there is nothing to tell. It follows the model in place;
// each text is made when shown. Inline it takes its place in a layout; floating it is laid over
// the content by its parent (placed at heightForWidth), on an opaque base with a shadow.
class SaveFailureNotice : public QWidget {
    Q_OBJECT
public:
    enum class Style { inline_, floating };

    // failures outlives this view.
    SaveFailureNotice(SaveFailures& failures, Style style, QWidget* parent = nullptr);

    void refresh();
    Notice* notice() const { return notice_; }
    TextButton* readButton() const { return read_; }

Q_SIGNALS:
    // The text changed or the notice was shown or hidden: a floating notice is placed again.
    void refreshed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SaveFailures& failures_;
    Style style_;
    Notice* notice_;
    TextButton* read_;
};
