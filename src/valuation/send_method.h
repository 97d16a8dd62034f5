#pragma once

#include "valuation/zalo_link.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The ways the send hub hands the prepared files over, in the hub's order.
enum class SendMethod { zalo, email, share, folder };

namespace SendMethods {

const QList<SendMethod>& allCases();
QString rawValue(SendMethod m);
std::optional<SendMethod> fromRaw(const QString& raw);
QString title(SendMethod m);
QString sub(SendMethod m);
QString icon(SendMethod m); // symbol name
QColor tile(SendMethod m);

// The methods shown: e-mail only with a shop address that is not blank, the share sheet only where
// the system has one.
QList<SendMethod> visible(const QString& mailAddress, bool shareAvailable);
// The guide's steps after the method's hand-off; zalo says what the last Zalo hand-off did.
QStringList steps(SendMethod m, const std::optional<ZaloDecision>& zalo, const QString& mailAddress);
// Files the file manager shows for the method: Zalo leaves PDF files out.
QStringList selection(SendMethod m, const QStringList& files);
// The ready page's line on the send panel, naming e-mail when the panel offers it (the share sheet
// is never offered here).
QString panelLine(const QList<SendMethod>& shown);

} // namespace SendMethods

// The hub's green.
QColor sendHubGreen();

// "Đã lưu vào: …" with a leading home folder shortened to "~/".
QString savedLine(const QString& folder, const QString& home);

// Mail with the prepared files attached.
namespace SendMail {

// The shop's e-mail address: none, so the method is hidden.
QString address();
// The address with spaces and tabs trimmed.
QString trimmedAddress(const QString& address);
QString subject(const QString& model);
// xdg-email's arguments: UTF-8 texts, the subject, the message as the body, one --attach per file
// and the address, each one argument.
QStringList arguments(const QString& address, const QString& subject, const QString& message,
                      const QStringList& files);
// Starts the desktop's mail composer; false when there is no address or no composer.
bool compose(const QString& address, const QString& subject, const QString& message,
             const QStringList& files);

} // namespace SendMail

namespace SendShare {
// The system's share sheet (AirDrop, Messages): there is none here.
bool available();
} // namespace SendShare
