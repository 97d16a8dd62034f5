#pragma once

#include <QList>
#include <QString>

class QWidget;

// The process-wide table of auxiliary windows by id: "settings" and "about" stay once made,
// "onboarding" stands there only while it is open. The table does not own the windows. Main
// thread only.
namespace AuxWindows {

QWidget* find(const QString& id);
void insert(const QString& id, QWidget* window);
void remove(const QString& id);
QList<QWidget*> all();

} // namespace AuxWindows
