#include "tools/views/confirm_dialog.h"

#include "foundation/lang.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace ConfirmDialog {

bool ask(const QString& title, const QString& text, const QString& button)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::NoIcon);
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
    return box.clickedButton() == yes;
}

} // namespace ConfirmDialog
