#include "shell/views/window_contents.h"

#include "foundation/lang.h"
#include "ui/screen.h"
#include "ui/views/text_label.h"

#include <QVBoxLayout>

namespace {

QWidget* titled(const QString& title, QWidget* parent)
{
    auto* root = new QWidget(parent);
    auto* box = new QVBoxLayout(root);
    box->setContentsMargins(24, 24, 24, 24);
    box->addWidget(new TextLabel(title, TextStyle{22, QFont::Bold}));
    box->addStretch(1);
    return root;
}

} // namespace

WindowContents placeholderContents()
{
    WindowContents c;
    c.mainRoot = [](QWidget* parent) { return titled(Screens::title(Screen::home), parent); };
    c.popover = [](QWidget* parent) { return titled(L("{app}"), parent); };
    c.showOnboarding = [] {};
    c.onboardingNeeded = [] { return false; };
    return c;
}

WindowContents programContents(AppState& state, Monitor& monitor, const ShellActions& actions)
{
    Q_UNUSED(state);
    Q_UNUSED(monitor);
    Q_UNUSED(actions);
    return placeholderContents();
}
