#pragma once

#include "kit/views/capsule_button.h"

// The program's standard capsule button: filled green with white text, or "ghost" (a light capsule
// with green text). It never shrinks or cuts its title, shrinks a little while pressed and glows
// under the pointer. clicked() is its action.
class GreenButton : public CapsuleButton {
    Q_OBJECT
public:
    GreenButton(const QString& title, bool ghost, QWidget* parent = nullptr);

    bool ghost() const { return ghost_; }

private:
    bool ghost_;
};
