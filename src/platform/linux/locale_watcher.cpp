#include "platform/system_language.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Linux has no notice for a change of the session's languages; the application hears of a new
// locale through its LocaleChange event.
class LocaleWatcher final : public SystemLanguage {
public:
    explicit LocaleWatcher(QObject* parent) : SystemLanguage(parent)
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
            Q_EMIT changed();
        return SystemLanguage::eventFilter(watched, event);
    }
};

} // namespace

SystemLanguage* SystemLanguage::create(QObject* parent)
{
    return new LocaleWatcher(parent);
}
