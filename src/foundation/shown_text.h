#pragma once

#include <QString>

#include <functional>
#include <utility>

// A message a model keeps for its screens, made in the interface language each time it is read:
// one stored before a language switch reads in the new language. Main thread only.
class ShownText {
public:
    ShownText() = default;
    explicit ShownText(std::function<QString()> make) : make_(std::move(make)) {}

    QString text() const { return make_ ? make_() : QString(); }
    bool isEmpty() const { return !make_; }
    void clear() { make_ = {}; }
    // Takes next in its place; true when the text shown changes.
    bool replace(ShownText next)
    {
        const bool changes = next.text() != text();
        make_ = std::move(next.make_);
        return changes;
    }

private:
    std::function<QString()> make_;
};
