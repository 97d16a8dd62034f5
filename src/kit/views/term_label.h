#pragma once

#include "kit/tone.h"

#include <QFont>
#include <QWidget>

#include <optional>

class TextLabel;

// A technical term with its one-line plain explanation in smaller grey type beneath it. The
// explanation is the caller's when given, else the glossary's; without one the term stands alone.
class TermLabel : public QWidget {
    Q_OBJECT
public:
    TermLabel(const QString& term, const std::optional<QString>& hint, qreal size, QFont::Weight weight,
              const std::optional<Tone>& color = std::nullopt, QWidget* parent = nullptr);

    void setTerm(const QString& term, const std::optional<QString>& hint = std::nullopt);
    const QString& term() const { return term_; }
    // The explanation shown, if any.
    std::optional<QString> shownHint() const;

    TextLabel* termText() const { return termText_; }
    TextLabel* hintText() const { return hintText_; }

    // The grey of terms without a colour of their own and of every explanation.
    static Tone grey();

private:
    void refresh();

    QString term_;
    std::optional<QString> hint_;
    TextLabel* termText_;
    TextLabel* hintText_;
};
