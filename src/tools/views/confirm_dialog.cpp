/*
 * Both calls run one modal QMessageBox parented to the active window. It shows plain-text title
 * and informative text, an accept button with the given label as the default, and a reject button;
 * askCritical differs only in adding the warning icon.
 */
#include "tools/views/confirm_dialog.h"

#include "foundation/lang.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace ConfirmDialog {

namespace {

bool show(const QString& title, const QString& text, const QString& button, bool critical)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(critical ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(L("{app}"));
    box.setText(title);
    box.setInformativeText(text);
    // The informative line is drawn by a label of its own, which would read markup.
    if (auto* info = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        info->setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(button, QMessageBox::AcceptRole);
    box.addButton(L("Huỷ"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.raise();
    box.activateWindow();
    box.exec();
    // Any way of closing other than the accept button, including Escape or the reject button,
    // makes this false.
    return box.clickedButton() == yes;
}

} // namespace

bool ask(const QString& title, const QString& text, const QString& button)
{
    return show(title, text, button, false);
}

bool askCritical(const QString& title, const QString& text, const QString& button)
{
    return show(title, text, button, true);
}

} // namespace ConfirmDialog
