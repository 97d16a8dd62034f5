/*
 * Builds one reusable file line whose texts setFile replaces in place, so RowStack and fillGroup
 * can point an existing row at another file. The tick is a flat button wrapping a check box that
 * ignores the mouse. A press therefore only calls the stored toggle, and the box shows whatever
 * the next setFile says. The keeper flag swaps the tick for a lock and a badge, and it also makes
 * presses do nothing. The reveal button opens the file manager at the row's current path.
 */
#include "tools/views/file_row.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/path_tools.h"
#include "kit/views/check_box.h"
#include "kit/views/hover.h"
#include "kit/views/kit_text.h"
#include "kit/views/pill.h"
#include "kit/views/press_style.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "platform/file_reveal.h"
#include "tools/short_paths.h"
#include "tools/views/icon_box.h"
#include "tools/views/icon_cache.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

FileRow::FileRow(std::function<QString(const QString&)> shortPath, QWidget* parent)
    : QWidget(parent), shortPath_(std::move(shortPath))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(12);

    tick_ = new PlainButton;
    auto* tickBox = new QHBoxLayout(tick_);
    tickBox->setContentsMargins(0, 0, 0, 0);
    check_ = new CheckBox(false);
    // The check box lets mouse events through, so a press reaches tick_, and the tick changes only
    // when the model's answer comes back through setFile.
    check_->setAttribute(Qt::WA_TransparentForMouseEvents);
    tickBox->addWidget(check_);
    connect(tick_, &QAbstractButton::clicked, this, [this] {
        // toggle_ is empty until the first setFile. Keeper rows ignore presses even though their
        // tick is hidden.
        if (toggle_ && !keeper_)
            toggle_();
    });
    row->addWidget(tick_, 0, Qt::AlignVCenter);
    lock_ = new SymbolLabel(QStringLiteral("lock.fill"), 11, Tone::green());
    lock_->setFrameWidth(28);
    row->addWidget(lock_, 0, Qt::AlignVCenter);

    icon_ = new IconBox(26);
    row->addWidget(icon_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    TextStyle nameStyle{13, QFont::Normal, Tone::pair(QColor(29, 29, 31), QColor(255, 255, 255, 242))};
    nameStyle.elide = Qt::ElideMiddle;
    name_ = new TextLabel(QString(), nameStyle);
    name_->setMinimumWidth(60);
    nameLine->addWidget(name_, 0);
    pill_ = new Pill(L("Giữ lại · bản cũ nhất"), Level::ok);
    // The badge's minimum is its full width, so when space runs short the elided name gives way
    // first.
    pill_->setMinimumWidth(pill_->sizeHint().width());
    nameLine->addWidget(pill_, 0);
    nameLine->addStretch(1);
    column->addLayout(nameLine);
    TextStyle detailStyle{11, QFont::Normal, Tone::pair(QColor(142, 142, 147), QColor(255, 255, 255, 158))};
    detailStyle.elide = Qt::ElideMiddle;
    detail_ = new TextLabel(QString(), detailStyle);
    detail_->setMinimumWidth(60);
    column->addWidget(detail_);
    row->addLayout(column, 1);

    TextStyle sizeStyle = nameStyle;
    sizeStyle.weight = QFont::DemiBold;
    sizeStyle.align = Qt::AlignRight;
    sizeStyle.elide = Qt::ElideRight;
    size_ = new TextLabel(QString(), sizeStyle);
    // A fixed width keeps the size column aligned from row to row.
    size_->setFixedWidth(70);
    row->addWidget(size_, 0, Qt::AlignVCenter);

    reveal_ = new TextButton(0, 2);
    reveal_->addText(L("Hiện trong thư mục"), TextStyle{11.5, QFont::Normal, Tone::green()});
    connect(reveal_, &QAbstractButton::clicked, this, [this] { FileReveal::reveal(path_); });
    row->addWidget(reveal_, 0, Qt::AlignVCenter);

    new HoverRow(this, QString(), 9, false);
}

void FileRow::setFile(const BigFile& f, bool on, bool keeper, std::function<void()> toggle)
{
    toggle_ = std::move(toggle);
    keeper_ = keeper;
    // Name, tooltip and icon are recomputed only when the path changes. The detail line, size and
    // tick are written on every call, since the last-opened text and the picks can change for the
    // same file.
    if (path_ != f.url) {
        path_ = f.url;
        const QFileInfo info(f.url);
        name_->setText(shownName(info.fileName()));
        KitText::setPlainToolTip(name_, shownName(f.url));
        icon_->setIcon(IconCache::file(f.url));
    }
    const QString folder = QFileInfo(f.url).path();
    // With no shortPath function the full folder path is shown.
    detail_->setText(shownName(shortPath_ ? shortPath_(folder) : folder) + QStringLiteral(" · ") +
                     ShortPaths::openedText(f.lastOpened));
    size_->setText(fmtGB(f.size));
    check_->setOn(on);
    // Keeper rows swap the tick for the lock and the badge.
    tick_->setVisible(!keeper);
    lock_->setVisible(keeper);
    pill_->setVisible(keeper);
}

bool FileRow::on() const
{
    return check_->on();
}
