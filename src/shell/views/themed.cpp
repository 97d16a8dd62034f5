#include "shell/views/themed.h"

#include "foundation/ink.h"
#include "foundation/lang.h"
#include "kit/views/control_look.h"
#include "kit/views/sheet.h"
#include "shell/prefs.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>

Themed::Themed(Prefs& prefs, Factory content, QWidget* parent)
    : QWidget(parent), prefs_(prefs), factory_(std::move(content))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    setAutoFillBackground(true); // popovers show the window colour behind their content
    connect(&prefs_, &Prefs::changed, this, &Themed::follow);
    rebuild();
}

void Themed::follow()
{
    if (prefs_.token() == builtToken_ || pending_)
        return;
    pending_ = true;
    // The change may come from a control inside the content: replace it only once that control's
    // handler has returned.
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        if (prefs_.token() != builtToken_) {
            rebuild();
            retellSheets();
        }
    });
}

// The sheets over the window stand outside the content: they redraw their texts in place.
void Themed::retellSheets()
{
    for (Sheet* sheet : window()->findChildren<Sheet*>(Qt::FindDirectChildrenOnly)) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(sheet, &change);
    }
}

void Themed::rebuild()
{
    builtToken_ = prefs_.token();
    applyLook();
    if (content_) {
        layout()->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = factory_ ? factory_(this) : nullptr;
    if (content_) {
        layout()->addWidget(content_);
        content_->show();
    }
    Q_EMIT rebuilt();
}

void Themed::applyLook()
{
    setPalette(themedPalette(Ink::dark()));
    setLocale(themedLocale(Lang::en()));
}
