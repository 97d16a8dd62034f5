#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The glossary: a one-line plain explanation for the technical words that screens show, looked up
// by the exact text shown, in either interface language.
namespace Terms {

// The Vietnamese labels that are also recognised in their translated form.
const QStringList& viKeys();

// Translated label -> Vietnamese label; the first of two labels with one translation wins.
// Keys compare under canonical equivalence (composed form).
QHash<QString, QString> sourceKey();

// The explanation of a term, translated; none when the glossary has no row for it.
std::optional<QString> hint(const QString& term);

} // namespace Terms
