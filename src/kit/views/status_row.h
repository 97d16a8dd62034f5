#pragma once

#include "kit/theme.h"

#include <QWidget>

#include <optional>

class SymbolLabel;
class TermLabel;
class TextLabel;

// One row of a status list: a green symbol, the title (with its glossary hint when it has one), an
// optional severity symbol and the value; it highlights under the pointer and explains itself in a
// tooltip. Setters refresh it in place.
class StatusRow : public QWidget {
    Q_OBJECT
public:
    StatusRow(const QString& icon, const QString& title, const QString& value, std::optional<Level> lv,
              const QString& help, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setValue(const QString& value, std::optional<Level> lv);
    void setHelp(const QString& help);

    bool titleHasHint() const;
    SymbolLabel* levelSymbol() const { return levelSymbol_; }
    TextLabel* valueLabel() const { return value_; }

private:
    TermLabel* term_;
    TextLabel* plainTitle_;
    SymbolLabel* levelSymbol_;
    TextLabel* value_;
};
