/*
 * Builds the palette for Qt's own controls from the current style's standard palette. It sets the
 * window, base, text, button, tooltip, highlight and link roles to the light or dark look for the
 * active, inactive and disabled groups alike. Only the disabled texts then switch to the muted
 * colour. themedLocale chooses US English or Vietnamese.
 */
#include "kit/views/control_look.h"

#include "kit/theme.h"

#include <QApplication>
#include <QStyle>

QPalette themedPalette(bool dark)
{
    QPalette p = QApplication::style()->standardPalette();
    const Theme theme{dark};
    const QColor window = dark ? QColor::fromRgbF(0.11f, 0.11f, 0.12f) : QColor(251, 251, 253);
    const QColor base = dark ? QColor::fromRgbF(0.17f, 0.17f, 0.18f) : QColor(Qt::white);
    const QColor text = theme.primaryText();
    // Disabled controls keep the look's surfaces; only their texts fade.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, base);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, theme.mutedText());
        p.setColor(group, QPalette::Highlight, Theme::green());
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        // Links use Theme::green2() in the dark look and Theme::green() in the light one.
        p.setColor(group, QPalette::Link, dark ? Theme::green2() : Theme::green());
    }
    // These come after the loop, so they override its text colours for the disabled group only.
    p.setColor(QPalette::Disabled, QPalette::WindowText, theme.mutedText());
    p.setColor(QPalette::Disabled, QPalette::Text, theme.mutedText());
    p.setColor(QPalette::Disabled, QPalette::ButtonText, theme.mutedText());
    return p;
}

QLocale themedLocale(bool english)
{
    // Any value other than true gives the Vietnamese locale.
    return english ? QLocale(QLocale::English, QLocale::UnitedStates)
                   : QLocale(QLocale::Vietnamese, QLocale::Vietnam);
}
