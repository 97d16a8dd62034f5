/*
 * Tests the send rules of a valuation request. ZaloLink decides whether to open the web page,
 * launch the app or open the chat, and it is checked both as a pure function of the app and
 * handler paths and through a fake Workspace whose callbacks record each call. SendMethods lists,
 * round-trips, explains and filters the ways to send. SendMail builds the subject, the
 * saved-folder line and the mail-client arguments. Tests that compare user-facing text switch Lang
 * to Vietnamese and put the previous setting back.
 */
#include "test_support.h"

#include "file_helpers.h"
#include "foundation/lang.h"
#include "valuation/send_method.h"
#include "valuation/zalo_link.h"

#include <gtest/gtest.h>

using Kind = ZaloDecision::Kind;

TEST(ZaloLink, Decide)
{
    // The tree holds a real app folder, a second copy elsewhere and a link to the first, so the
    // cases can tell a link to the same app from another copy with the same name.
    TempTree tree;
    const QString app = tree.mkdir(QStringLiteral("Zalo.app"));
    const QString other = tree.mkdir(QStringLiteral("Other/Zalo.app"));
    makeLink(app, tree.path(QStringLiteral("link.app")));
    struct Case {
        const char* name;
        std::optional<QString> app;
        std::optional<QString> handler;
        Kind want;
    };
    // An app without a handler only launches. openChat needs the handler to be that same app, and
    // the last case shows that two equal path strings naming nothing on disk are still not taken
    // as one app.
    const Case cases[] = {
        {"no app", std::nullopt, app, Kind::web},
        {"no app, no handler", std::nullopt, std::nullopt, Kind::web},
        {"no handler", app, std::nullopt, Kind::openApp},
        {"the app handles the chat", app, app, Kind::openChat},
        {"a link to the same app", app, tree.path(QStringLiteral("link.app")), Kind::openChat},
        {"another copy handles it", app, other, Kind::openApp},
        {"two missing paths are not one app", tree.path(QStringLiteral("gone.app")),
         tree.path(QStringLiteral("gone.app")), Kind::openApp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZaloDecision d = ZaloLink::decide(c.app, c.handler);
        EXPECT_EQ(d.kind, c.want);
        // Only web and openChat decisions are checked for a URL.
        if (c.want == Kind::web) {
            EXPECT_EQ(d.url, ZaloLink::webURL());
        }
        if (c.want == Kind::openChat) {
            EXPECT_EQ(d.url, ZaloLink::chatURL());
        }
    }
}

TEST(ZaloLink, OpenTakesTheWayItDecides)
{
    QStringList calls;
    ZaloLink::Workspace ws;
    std::optional<QString> installed;
    std::optional<QString> handler;
    // appFor answers only for the one app id and handlerFor stays empty, so open() can reach only
    // web or openApp here.
    ws.appFor = [&](const QString& id) -> std::optional<QString> {
        return id == QStringLiteral("com.vng.zalo.mac") ? installed : std::nullopt;
    };
    ws.handlerFor = [&](const QUrl&) { return handler; };
    ws.openWith = [&](const QUrl& url, const QString& a) { calls << url.toString() + u'@' + a; };
    ws.launch = [&](const QString& a) { calls << QStringLiteral("launch ") + a; };
    ws.openUrl = [&](const QUrl& url) { calls << url.toString(); };

    // The expected call list shows the web case went through openUrl and the installed case
    // through launch, with openWith never called.
    EXPECT_EQ(ZaloLink::open(ws).kind, Kind::web);
    installed = QStringLiteral("/Applications/Zalo.app");
    EXPECT_EQ(ZaloLink::open(ws).kind, Kind::openApp);
    EXPECT_EQ(calls,
              (QStringList{ZaloLink::webURL().toString(), QStringLiteral("launch /Applications/Zalo.app")}));
    // This system has no app: the web page it is.
    EXPECT_EQ(ZaloLink::currentDecision(ZaloLink::Workspace::system()).kind, Kind::web);
    // The web URL's host and the chat URL's phone query come from webHost() and phone(), so each
    // stays in step with its constant.
    EXPECT_EQ(ZaloLink::webURL().host(), ZaloLink::webHost());
    EXPECT_EQ(ZaloLink::chatURL().toString(),
              QStringLiteral("zalo://conversation?phone=") + ZaloLink::phone());
}

TEST(ZaloLink, PhonePretty)
{
    // Ten digits are split 4-3-3 with no-break spaces, so 0912345678 becomes 0912, 345, 678; nine
    // or eleven digits come back unchanged.
    const QString nb(QChar(0x00A0));
    EXPECT_EQ(ZaloLink::phonePretty(QStringLiteral("0912345678")),
              QStringLiteral("0912") + nb + QStringLiteral("345") + nb + QStringLiteral("678"));
    EXPECT_EQ(ZaloLink::phonePretty(QStringLiteral("091234567")), QStringLiteral("091234567"));
    EXPECT_EQ(ZaloLink::phonePretty(QStringLiteral("09123456789")), QStringLiteral("09123456789"));
}

TEST(SendMethods, VisibleAndRaw)
{
    using M = SendMethod;
    struct Case {
        QString address;
        bool share;
        QList<SendMethod> want;
    };
    // Zalo always comes first and folder last. Email appears only when the address is non-blank
    // after trimming, as the tab-and-space case shows, and share appears only when the flag is
    // set.
    const Case cases[] = {
        {{}, true, {M::zalo, M::share, M::folder}},
        {QStringLiteral(" \t "), true, {M::zalo, M::share, M::folder}},
        {QStringLiteral(" shop@example.vn "), true, {M::zalo, M::email, M::share, M::folder}},
        {{}, false, {M::zalo, M::folder}},
        {QStringLiteral("shop@example.vn"), false, {M::zalo, M::email, M::folder}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMethods::visible(c.address, c.share), c.want) << c.address.toStdString();
    // Every method must survive a trip through its raw string, and the capitalised word Zalo is
    // rejected.
    for (SendMethod m : SendMethods::allCases())
        EXPECT_EQ(SendMethods::fromRaw(SendMethods::rawValue(m)), m);
    EXPECT_EQ(SendMethods::fromRaw(QStringLiteral("Zalo")), std::nullopt);
    // The program's own: no address, no share sheet here.
    EXPECT_EQ(SendMethods::visible(SendMail::address(), SendShare::available()),
              (QList<SendMethod>{M::zalo, M::folder}));
}

TEST(SendMethods, Steps)
{
    const bool saved = Lang::en();
    Lang::setEn(false);
    const QString pretty = ZaloLink::phonePretty();
    struct Case {
        QString first;
        std::optional<ZaloDecision> zalo;
        SendMethod method;
        int count;
    };
    // Zalo gives three steps and every other method two. The first Zalo step follows the decision
    // kind, and no decision means the browser text. The email step names the address without the
    // tab and space it is passed with.
    const Case cases[] = {
        {QStringLiteral("Zalo đã mở chat Quenmart (%1).").arg(pretty),
         ZaloDecision{Kind::openChat, ZaloLink::chatURL(), QStringLiteral("/A")}, SendMethod::zalo, 3},
        {QStringLiteral("Zalo đã mở. Tìm số %1 (Quenmart) ở ô tìm kiếm — bấm \"Chép số\" rồi dán vào ô tìm.")
             .arg(pretty),
         ZaloDecision{Kind::openApp, {}, QStringLiteral("/A")}, SendMethod::zalo, 3},
        {QStringLiteral(
             "Máy chưa có app Zalo nên đã mở Zalo trên trình duyệt (zalo.me) — đăng nhập rồi mở chat "
             "Quenmart %1.")
             .arg(pretty),
         std::nullopt, SendMethod::zalo, 3},
        {QStringLiteral(
             "Ứng dụng thư mở một thư mới gửi shop@example.vn, đã có tiêu đề, nội dung và file phiếu đính "
             "kèm."),
         std::nullopt, SendMethod::email, 2},
        {QStringLiteral("Chọn AirDrop, Tin nhắn hoặc app khác trong bảng chia sẻ."), std::nullopt,
         SendMethod::share, 2},
        {QStringLiteral("Trình quản lý tệp đang mở thư mục có ảnh phiếu và ảnh máy."), std::nullopt,
         SendMethod::folder, 2},
    };
    for (const Case& c : cases) {
        const QStringList steps = SendMethods::steps(c.method, c.zalo, QStringLiteral("\tshop@example.vn "));
        ASSERT_EQ(steps.size(), c.count);
        EXPECT_EQ(steps.first(), c.first);
    }
    Lang::setEn(saved);
}

TEST(SendMethods, SelectionSubjectSavedLineAndMail)
{
    const QStringList files{QStringLiteral("/d/PhieuDinhGia.png"), QStringLiteral("/d/Phieu.PDF"),
                            QStringLiteral("/d/Anh/anh-01.jpg"), QStringLiteral("/d/x.pdf.jpg")};
    // For Zalo only images are kept: Phieu.PDF is dropped despite its capitals, while x.pdf.jpg
    // stays because its last suffix is jpg.
    EXPECT_EQ(SendMethods::selection(SendMethod::zalo, files), (QStringList{files[0], files[2], files[3]}));
    EXPECT_EQ(SendMethods::selection(SendMethod::folder, files), files);

    const bool saved = Lang::en();
    Lang::setEn(false);
    EXPECT_EQ(SendMail::subject({}), QStringLiteral("Phiếu kiểm tra máy – Mac"));
    EXPECT_EQ(SendMail::subject(QStringLiteral("Mac mini")), QStringLiteral("Phiếu kiểm tra máy – Mac mini"));
    struct Line {
        QString folder;
        QString home;
        QString want;
    };
    // Home is shortened to ~ only for a folder inside it. /mnt/home/an does not start with home,
    // /home/anna only shares letters, and a home of / is never abbreviated.
    const Line lines[] = {
        {QStringLiteral("/home/an/Desktop/K-1"), QStringLiteral("/home/an"),
         QStringLiteral("Đã lưu vào: ~/Desktop/K-1")},
        {QStringLiteral("/mnt/home/an/K-1"), QStringLiteral("/home/an"),
         QStringLiteral("Đã lưu vào: /mnt/home/an/K-1")},
        {QStringLiteral("/home/anna/K-1"), QStringLiteral("/home/an"),
         QStringLiteral("Đã lưu vào: /home/anna/K-1")},
        {QStringLiteral("/srv/K-1"), QStringLiteral("/"), QStringLiteral("Đã lưu vào: /srv/K-1")},
    };
    for (const Line& l : lines)
        EXPECT_EQ(savedLine(l.folder, l.home), l.want);
    Lang::setEn(saved);

    // Arguments, never a shell line: the message is the body, one argument as typed; xdg-email
    // refuses an empty one.
    const QString message = QStringLiteral("Máy: $(id) ; `x`\n-- ghi chú 'q'");
    // The address loses its leading space and goes last. Subject and body are each one argument
    // whatever quotes or shell characters they hold, and the attachment follows --attach.
    EXPECT_EQ(
        SendMail::arguments(QStringLiteral(" a@b.vn"), QStringLiteral("Phiếu – Mac"), message,
                            {QStringLiteral("/d/x y.png")}),
        (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Phiếu – Mac"),
                     QStringLiteral("--body"), message, QStringLiteral("--attach"),
                     QStringLiteral("/d/x y.png"), QStringLiteral("a@b.vn")}));
    // An empty body and no attachments leave out --body and --attach altogether.
    EXPECT_EQ(SendMail::arguments(QStringLiteral("a@b.vn"), QStringLiteral("S"), QString(), {}),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("S"),
                           QStringLiteral("a@b.vn")}));
    // compose returns false when the address is only blanks.
    EXPECT_FALSE(SendMail::compose(QStringLiteral(" \t"), QStringLiteral("Mac"), message, {}));
}
