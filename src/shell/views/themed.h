#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class Prefs;

// The host around every window's and popover's content. It builds the content from a factory and
// builds it anew whenever the preferences' token advances (each change of language or appearance),
// so everything inside is drawn from the current Ink::dark and Lang::en; it also gives the content
// the matching palette and locale for Qt's own controls and formatters. The rebuild runs on the
// next turn of the event loop, never inside the handler of a control it deletes. The sheets open
// over its window are told after it (a LanguageChange event) and redraw their texts in place.
class Themed : public QWidget {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    Themed(Prefs& prefs, Factory content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // The token the current content was built under.
    int builtToken() const { return builtToken_; }

Q_SIGNALS:
    // A new content has replaced the old one.
    void rebuilt();

private:
    void follow();
    void rebuild();
    void retellSheets();
    void applyLook();

    Prefs& prefs_;
    Factory factory_;
    QPointer<QWidget> content_;
    int builtToken_ = 0;
    bool pending_ = false;
};
