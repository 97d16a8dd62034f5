/*
 * Keeps the history as two stacks. go pushes the current screen onto back and clears forward;
 * goBack and goForward move the current screen onto the opposite stack. Each calls the leaving
 * hook while the old screen is still current.
 */
#include "shell/navigation.h"

void Navigation::go(Screen target)
{
    if (target == screen_)
        return;
    leave(target);
    back_.append(screen_);
    fwd_.clear();
    setScreen(target);
}

void Navigation::goBack()
{
    if (back_.isEmpty())
        return;
    const Screen target = back_.takeLast();
    leave(target);
    fwd_.append(screen_);
    setScreen(target);
}

void Navigation::goForward()
{
    if (fwd_.isEmpty())
        return;
    const Screen target = fwd_.takeLast();
    leave(target);
    back_.append(screen_);
    setScreen(target);
}

void Navigation::setHealthTab(HealthTab tab)
{
    if (tab == healthTab_)
        return;
    healthTab_ = tab;
    Q_EMIT changed();
}

void Navigation::setNote(ShownText note)
{
    if (note_.replace(std::move(note)))
        Q_EMIT changed();
}

void Navigation::leave(Screen target)
{
    if (leaving_)
        leaving_(screen_, target);
}

void Navigation::setScreen(Screen screen)
{
    if (screen == screen_)
        return;
    screen_ = screen;
    // The note is dropped only on a real change of screen, whichever of go, goBack or goForward
    // caused it.
    note_.clear();
    Q_EMIT changed();
}
