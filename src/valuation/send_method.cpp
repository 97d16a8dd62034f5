/*
 * Describes each way the send hub hands the prepared files over: its stable raw name, its texts,
 * symbol and tile colour, whether it shows, the guide steps after its hand-off and the files the
 * file manager shows for it. The mail side builds xdg-email's arguments and starts the tool.
 * SendMail::address is empty and SendShare::available is false, so visible drops e-mail and the
 * share sheet unless callers pass other values.
 */
#include "valuation/send_method.h"

#include "foundation/lang.h"
#include "foundation/tool_runner.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace SendMethods {

const QList<SendMethod>& allCases()
{
    // This list sets the hub's order: visible keeps it and fromRaw searches it, so a method
    // missing here can be neither shown nor parsed.
    static const QList<SendMethod> all{SendMethod::zalo, SendMethod::email, SendMethod::share,
                                       SendMethod::folder};
    return all;
}

QString rawValue(SendMethod m)
{
    switch (m) {
    case SendMethod::zalo:
        return QStringLiteral("zalo");
    case SendMethod::email:
        return QStringLiteral("email");
    case SendMethod::share:
        return QStringLiteral("share");
    case SendMethod::folder:
        return QStringLiteral("folder");
    }
    // Reached only by a value outside the four enumerators.
    return {};
}

std::optional<SendMethod> fromRaw(const QString& raw)
{
    // A linear search by rawValue; matching is case-sensitive, and an unknown string gives
    // nullopt.
    for (SendMethod m : allCases())
        if (rawValue(m) == raw)
            return m;
    return std::nullopt;
}

QString title(SendMethod m)
{
    switch (m) {
    case SendMethod::zalo:
        return L("Zalo");
    case SendMethod::email:
        return L("Email");
    case SendMethod::share:
        return L("AirDrop, Tin nhắn…");
    case SendMethod::folder:
        return L("Lưu file / Mở thư mục");
    }
    return {};
}

QString sub(SendMethod m)
{
    switch (m) {
    case SendMethod::zalo:
        return L("Mở chat Quenmart %@", ZaloLink::phonePretty());
    case SendMethod::email:
        return L("Mở thư mới trong ứng dụng thư, có đính kèm phiếu");
    case SendMethod::share:
        return L("Chia sẻ phiếu qua AirDrop, Tin nhắn hoặc app khác");
    case SendMethod::folder:
        return L("Xem file phiếu trong trình quản lý tệp");
    }
    return {};
}

QString icon(SendMethod m)
{
    switch (m) {
    case SendMethod::zalo:
        return QStringLiteral("message.fill");
    case SendMethod::email:
        return QStringLiteral("envelope.fill");
    case SendMethod::share:
        return QStringLiteral("square.and.arrow.up");
    case SendMethod::folder:
        return QStringLiteral("folder.fill");
    }
    return {};
}

QColor tile(SendMethod m)
{
    // Only Zalo has its own blue; every other method shares the hub's green.
    return m == SendMethod::zalo ? QColor::fromRgbF(0, 0.41f, 0.95f) : sendHubGreen();
}

QList<SendMethod> visible(const QString& mailAddress, bool shareAvailable)
{
    QList<SendMethod> shown;
    for (SendMethod m : allCases()) {
        // The address is blank after trimming spaces and tabs, so an address made only of those
        // counts as none.
        if (m == SendMethod::email && SendMail::trimmedAddress(mailAddress).isEmpty())
            continue;
        if (m == SendMethod::share && !shareAvailable)
            continue;
        shown.append(m);
    }
    return shown;
}

QStringList steps(SendMethod m, const std::optional<ZaloDecision>& zalo, const QString& mailAddress)
{
    const QString pretty = ZaloLink::phonePretty();
    switch (m) {
    case SendMethod::zalo: {
        QString first;
        // An empty decision, or any kind other than openChat or openApp, falls to the browser line
        // that names ZaloLink::webHost; each case then ends with the same two steps.
        if (zalo && zalo->kind == ZaloDecision::Kind::openChat)
            first = L("Zalo đã mở chat Quenmart (%@).", pretty);
        else if (zalo && zalo->kind == ZaloDecision::Kind::openApp)
            first = L("Zalo đã mở. Tìm số %@ (Quenmart) ở ô tìm kiếm — bấm \"Chép số\" rồi dán vào ô tìm.",
                      pretty);
        else
            first = L("Máy chưa có app Zalo nên đã mở Zalo trên trình duyệt (%@) — đăng nhập rồi mở chat "
                      "Quenmart %@.",
                      ZaloLink::webHost(), pretty);
        return {first, L("Dán tin nhắn (Ctrl+V) — tin nhắn đã được chép sẵn."),
                L("Kéo ảnh phiếu từ cửa sổ trình quản lý tệp vào khung chat rồi bấm gửi.")};
    }
    case SendMethod::email:
        // The address is shown trimmed, the same form that arguments passes to the composer.
        return {L("Ứng dụng thư mở một thư mới gửi %@, đã có tiêu đề, nội dung và file phiếu đính kèm.",
                  SendMail::trimmedAddress(mailAddress)),
                L("Xem lại rồi tự bấm Gửi trong ứng dụng thư.")};
    case SendMethod::share:
        return {L("Chọn AirDrop, Tin nhắn hoặc app khác trong bảng chia sẻ."),
                L("Chọn người nhận (Quenmart) rồi bấm gửi.")};
    case SendMethod::folder:
        return {L("Trình quản lý tệp đang mở thư mục có ảnh phiếu và ảnh máy."),
                L("Bạn có thể chép các file này sang USB hoặc gửi bằng cách khác.")};
    }
    return {};
}

QStringList selection(SendMethod m, const QStringList& files)
{
    // Only Zalo filters. A file is dropped when its last suffix is pdf in any case, so sheet.PDF
    // goes but sheet.pdf.png stays, and the order is kept.
    if (m != SendMethod::zalo)
        return files;
    QStringList kept;
    for (const QString& f : files)
        if (QFileInfo(f).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
            kept.append(f);
    return kept;
}

QString panelLine(const QList<SendMethod>& shown)
{
    // Only e-mail changes the line; the other shown methods are not checked.
    return shown.contains(SendMethod::email) ? L("Mở màn Gửi Quenmart: Zalo, Email hoặc mở thư mục")
                                             : L("Mở màn Gửi Quenmart: Zalo hoặc mở thư mục");
}

} // namespace SendMethods

QColor sendHubGreen()
{
    return QColor::fromRgbF(0.04f, 0.56f, 0.24f);
}

QString savedLine(const QString& folder, const QString& home)
{
    // The added slash keeps home /home/u from matching /home/uv. Home /home/u with folder
    // /home/u/x gives ~/x, and an empty home or / keeps the full path.
    const QString prefix = home.endsWith(u'/') ? home : home + u'/';
    const bool inside = !home.isEmpty() && home != QStringLiteral("/") && folder.startsWith(prefix);
    return L("Đã lưu vào: %@", inside ? QStringLiteral("~/") + folder.mid(prefix.size()) : folder);
}

namespace SendMail {

QString address()
{
    // An empty address makes visible hide e-mail and compose return false.
    return {};
}

QString trimmedAddress(const QString& address)
{
    qsizetype b = 0;
    qsizetype e = address.size();
    // Only spaces and tabs are trimmed, unlike QString::trimmed, which also strips newlines; " \tx
    // \t" gives "x".
    while (b < e && (address.at(b) == u' ' || address.at(b) == u'\t'))
        ++b;
    while (e > b && (address.at(e - 1) == u' ' || address.at(e - 1) == u'\t'))
        --e;
    return address.mid(b, e - b);
}

QString subject(const QString& model)
{
    return L("Phiếu kiểm tra máy – %@", model.isEmpty() ? QStringLiteral("Mac") : model);
}

QStringList arguments(const QString& address, const QString& subject, const QString& message,
                      const QStringList& files)
{
    // Each value is its own argument, so spaces in the subject, body or file names need no
    // quoting; the address goes last, after every option.
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject};
    if (!message.isEmpty()) // xdg-email refuses an empty body
        args << QStringLiteral("--body") << message;
    for (const QString& f : files)
        args << QStringLiteral("--attach") << f;
    args << trimmedAddress(address);
    return args;
}

bool compose(const QString& address, const QString& subject, const QString& message, const QStringList& files)
{
    // Returns false before looking for the tool when the trimmed address is empty; otherwise it
    // returns whatever startTool gives.
    if (trimmedAddress(address).isEmpty())
        return false;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (tool.isEmpty())
        return false;
    return startTool(tool, arguments(address, subject, message, files));
}

} // namespace SendMail

namespace SendShare {

bool available()
{
    // With this always false, visible drops the share method whenever callers pass this value.
    return false;
}

} // namespace SendShare
