#pragma once

#include "tools/file_tools.h"

#include <QWidget>

#include <functional>

class CheckBox;
class IconBox;
class Pill;
class PlainButton;
class SymbolLabel;
class TextButton;
class TextLabel;

// One found file on one line: the tick box (or, for the copy a duplicate group keeps, a lock and a
// badge), the file's icon, its name over its folder and last-opened phrase, its size and the button
// that shows it in the file manager. setFile refreshes the row in place.
class FileRow : public QWidget {
    Q_OBJECT
public:
    // shortPath turns a folder into the text shown (its "~" form).
    explicit FileRow(std::function<QString(const QString&)> shortPath, QWidget* parent = nullptr);

    // What the row shows; the toggle is called when the tick box is pressed.
    void setFile(const BigFile& f, bool on, bool keeper, std::function<void()> toggle);
    const QString& path() const { return path_; }
    bool on() const;
    bool keeper() const { return keeper_; }

    PlainButton* tickButton() const { return tick_; }
    TextLabel* nameLabel() const { return name_; }
    TextLabel* detailLabel() const { return detail_; }
    TextLabel* sizeLabel() const { return size_; }
    Pill* keeperPill() const { return pill_; }
    TextButton* revealButton() const { return reveal_; }

private:
    std::function<QString(const QString&)> shortPath_;
    QString path_;
    bool keeper_ = false;
    std::function<void()> toggle_;
    PlainButton* tick_;
    CheckBox* check_;
    SymbolLabel* lock_;
    IconBox* icon_;
    TextLabel* name_;
    Pill* pill_;
    TextLabel* detail_;
    TextLabel* size_;
    TextButton* reveal_;
};
