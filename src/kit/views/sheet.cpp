/*
 * Shows a window-modal dialog with a title, optional content and a row of buttons, and reports
 * which button closed it. Every click, Escape and window close ends in finish(id). finish runs
 * only once: it sets the dialog result, calls the `done` callback, then schedules the sheet's
 * deletion. Title and button texts come from ShownText and are read again by showTexts at
 * construction and on each LanguageChange.
 */
#include "kit/views/sheet.h"

#include "kit/theme.h"
#include "kit/tone.h"
#include "kit/views/green_button.h"
#include "kit/views/held_key_guard.h"
#include "kit/views/text_label.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

Sheet::Sheet(ShownText title, QWidget* content, const QList<SheetButton>& buttons, QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr), title_(std::move(title)), content_(content)
{
    setWindowModality(Qt::WindowModal);
    // Deletion is left to finish(), so the sheet outlives its own close until `done` has run.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(14);
    TextStyle titleStyle;
    titleStyle.size = 17;
    titleStyle.weight = QFont::Bold;
    titleStyle.wrap = true;
    titleLabel_ = new TextLabel(QString(), titleStyle, this);
    column->addWidget(titleLabel_);
    if (content)
        column->addWidget(content, 1);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    for (const SheetButton& b : buttons) {
        // Button titles start empty and are filled in by showTexts below.
        auto* button = new GreenButton(QString(), b.role != SheetButton::Role::primary, this);
        // With several cancel buttons, the last one listed sets the cancel id.
        if (b.role == SheetButton::Role::cancel)
            cancelId_ = b.id;
        const QString id = b.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] { finish(id); });
        buttons_.append({b.id, b.title, button, b.role == SheetButton::Role::primary});
        row->addWidget(button);
    }
    column->addLayout(row);
    // Until a button is pressed the choice is the cancel id, which is empty when no button has the
    // cancel role.
    choice_ = cancelId_;
    showTexts();
}

Sheet* Sheet::openOver(const QWidget* over, const QString& name)
{
    const QWidget* window = over ? over->window() : nullptr;
    if (!window)
        return nullptr;
    for (Sheet* sheet : window->findChildren<Sheet*>(name, Qt::FindDirectChildrenOnly)) {
        // A sheet that has finished but is not yet deleted is skipped, so a rebuilt view opens a
        // fresh one.
        if (!sheet->finished_)
            return sheet;
    }
    return nullptr;
}

void Sheet::showTexts()
{
    const QString title = title_.text();
    setWindowTitle(title);
    titleLabel_->setText(title);
    for (const Entry& e : std::as_const(buttons_))
        e.button->setTitle(e.title.text());
}

void Sheet::changeEvent(QEvent* event)
{
    // The event then reaches the content (QWidget passes it on to its children).
    if (event->type() == QEvent::LanguageChange)
        showTexts();
    QDialog::changeEvent(event);
}

void Sheet::present(std::function<void(const QString&)> done)
{
    done_ = std::move(done);
    // The primary button takes Return: it holds the focus when the sheet opens.
    for (const Entry& e : std::as_const(buttons_)) {
        // With several primary buttons, the last one listed ends up with the focus.
        if (e.primary)
            e.button->setFocus();
    }
    new HeldKeyGuard(this, this);
    QDialog::open();
}

QAbstractButton* Sheet::button(const QString& id) const
{
    for (const Entry& e : buttons_) {
        if (e.id == id)
            return e.button;
    }
    return nullptr;
}

void Sheet::finish(const QString& id)
{
    // Later clicks, Escape or closes after the first one are ignored.
    if (finished_)
        return;
    finished_ = true;
    choice_ = id;
    // Base-class calls, so the overridden reject() is not re-entered and the dialog result matches
    // the choice.
    if (id == cancelId_)
        QDialog::reject();
    else
        QDialog::accept();
    // `done` may delete what holds the sheet; the sheet goes after it on the next turn.
    const QPointer<Sheet> self(this);
    if (done_)
        done_(choice_);
    // `self` turns null when `done` deleted the sheet, for example through its parent.
    if (self)
        self->deleteLater();
}

void Sheet::reject()
{
    // Escape and closing the window come here and count as the cancel button.
    finish(cancelId_);
}

void Sheet::paintEvent(QPaintEvent*)
{
    const Theme theme = Theme::current();
    QPainter p(this);
    // The background follows the theme at each paint, so a change of look needs only a repaint.
    p.fillRect(rect(), theme.dark ? QColor(0x26, 0x27, 0x2B) : QColor(0xF7, 0xF8, 0xF7));
}
