/*
 * Gathers every user-facing text the junk cleaner can produce, with English switched on, and
 * checks that none of it looks Vietnamese. The texts come from the kind titles, from scans of a
 * Mac home set up so each kind skips something, from an XDG cache scan, and from clean and purge
 * calls that are made to fail. The count check makes sure every one of these cases really produced
 * its line.
 */
#include "clean/cleaner.h"
#include "foundation/lang.h"
#include "junk_fixture.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kTextsNow = QDateTime::currentDateTimeUtc();

bool looksVietnamese(const QString& text)
{
    // Vietnamese-only letters, plus the U+1EA0–U+1EF9 block of precomposed letters with tone
    // marks.
    static const QString letters = QStringLiteral("ăâđêôơưĂÂĐÊÔƠƯ");
    for (const QChar c : text) {
        if (letters.contains(c) || (c.unicode() >= 0x1EA0 && c.unicode() <= 0x1EF9))
            return true;
    }
    return false;
}

// Guard object, so English is switched off again even when an ASSERT leaves the test early.
struct English {
    English() { Lang::setEn(true); }
    ~English() { Lang::setEn(false); }
};

} // namespace

TEST(JunkTexts, EveryLineHasItsEnglish)
{
    English english;
    QStringList lines;
    for (JunkKind k : kAllJunkKinds)
        lines.append(title(k));

    MacHome h;
    const Cleaner mac{h.layout};
    h.put(JunkKind::caches, QStringLiteral("com.apple.x/y"));
    const QByteArray badName = fsName(h.layout.root(JunkKind::caches).path) + "/bad\xff";
    // A name ending in byte 0xff is not valid UTF-8, which makes the scan skip it.
    close(open(badName.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    const QString locked = h.folder(JunkKind::caches, QStringLiteral("locked"));
    const QString doc = h.t.write(QStringLiteral("Documents/d"), "d");
    h.t.mkdir(h.rel(JunkKind::logs));
    makeLink(doc, h.layout.root(JunkKind::logs).path + QStringLiteral("/to-doc"));
    h.t.mkdir(QStringLiteral("elsewhere"));
    makeLink(h.t.path(QStringLiteral("elsewhere")), h.layout.root(JunkKind::downloads).path);
    const QString trashRoot = h.t.mkdir(h.rel(JunkKind::trash));
    chmod(fsName(locked).constData(), 0);
    chmod(fsName(trashRoot).constData(), 0);
    withoutAccessOverride([&] {
        for (JunkKind k : kAllJunkKinds)
            lines.append(mac.scan(k, kTextsNow).skippedTexts());
    });
    chmod(fsName(locked).constData(), 0755);
    chmod(fsName(trashRoot).constData(), 0755);
    unlink(badName.constData());

    XdgHome x;
    x.env.insert(QStringLiteral("XDG_CACHE_HOME"), x.t.root());
    lines.append(Cleaner{x.layout()}.scan(JunkKind::caches, kTextsNow).skippedTexts());

    const QString entry = h.put(JunkKind::trash, QStringLiteral("e"));
    const QString logFile = h.put(JunkKind::logs, QStringLiteral("l"));
    const CleanResult r = mac.clean({{JunkKind::caches, JunkItem{doc, 1, {}, fileStatus(doc)->identity}},
                                     {JunkKind::trash, JunkItem{entry, 1, {}, {}}}},
                                    kTextsNow);
    lines.append(r.errors);
    const CleanResult moved =
        mac.clean({{JunkKind::logs, JunkItem{logFile, 1, {}, fileStatus(logFile)->identity}}}, kTextsNow);
    ASSERT_EQ(moved.trashedIDs.size(), 1);
    // The trashed file is deleted first, so purging it fails.
    QFile::remove(moved.trashedIDs[0].url);
    const PurgeResult p =
        purgeTrashed({moved.trashedIDs[0], TrashedID{doc, fileStatus(doc)->identity, 1}}, h.layout);
    lines.append(p.errors);

    // The terms follow the order of the appends: titles, scan skips, the XDG skip, clean errors
    // and purge errors.
    EXPECT_EQ(lines.size(), 5 + 7 + 1 + 2 + 2) << lines.join(u'\n').toStdString();
    for (const QString& line : lines)
        EXPECT_FALSE(looksVietnamese(line)) << line.toStdString();
}
