#include "platform/plist_reader.h"
#include "plist_fixtures.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <QVariantList>

#include <sys/stat.h>

namespace {

void expectEveryType(const PlistRead& r)
{
    ASSERT_TRUE(r.dict.has_value()) << qPrintable(r.skip);
    EXPECT_TRUE(r.skip.isEmpty());
    const QVariantMap& d = *r.dict;
    EXPECT_EQ(d.value(QStringLiteral("Label")), QVariant(QStringLiteral("com.example.sync")));
    EXPECT_EQ(d.value(QStringLiteral("Name")).toString(), QStringLiteral("Đồng bộ & sao lưu"));
    EXPECT_EQ(d.value(QStringLiteral("RunAtLoad")).typeId(), QMetaType::Bool);
    EXPECT_TRUE(d.value(QStringLiteral("RunAtLoad")).toBool());
    EXPECT_EQ(d.value(QStringLiteral("KeepAlive")).typeId(), QMetaType::Bool);
    EXPECT_FALSE(d.value(QStringLiteral("KeepAlive")).toBool());
    EXPECT_EQ(d.value(QStringLiteral("Nice")).toLongLong(), -5);
    EXPECT_EQ(d.value(QStringLiteral("Interval")).toLongLong(), 3600);
    EXPECT_DOUBLE_EQ(d.value(QStringLiteral("Ratio")).toDouble(), 0.25);
    EXPECT_EQ(d.value(QStringLiteral("Since")).toDateTime(),
              QDateTime(QDate(2024, 3, 1), QTime(12, 0), QTimeZone::utc()));
    EXPECT_EQ(d.value(QStringLiteral("Blob")).toByteArray(), QByteArray("\x00\x01\x02\xff", 4));
    const QVariantList args = d.value(QStringLiteral("ProgramArguments")).toList();
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0].toString(), QStringLiteral("/usr/bin/tool"));
    const QVariantMap sockets = d.value(QStringLiteral("Sockets")).toMap();
    EXPECT_EQ(sockets.value(QStringLiteral("Listeners")).toMap().value(QStringLiteral("SockServiceName")),
              QVariant(QStringLiteral("8080")));
}

// A binary list of `depth` arrays, each holding the next, written by hand because the library's own
// writer cannot nest this deep.
QByteArray nestedBinary(int depth)
{
    const int objects = depth + 1;
    const int refSize = 3;
    const int offSize = 3;
    QByteArray b("bplist00");
    auto put = [&b](quint64 v, int n) {
        for (int i = n - 1; i >= 0; --i)
            b.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    QList<quint64> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets.append(static_cast<quint64>(b.size()));
        b.append(static_cast<char>(0xA1));
        put(static_cast<quint64>(i) + 1, refSize);
    }
    offsets.append(static_cast<quint64>(b.size()));
    b.append(static_cast<char>(0xA0));
    const quint64 table = static_cast<quint64>(b.size());
    for (quint64 o : offsets)
        put(o, offSize);
    b.append(QByteArray(6, '\0'));
    put(offSize, 1);
    put(refSize, 1);
    put(static_cast<quint64>(objects), 8);
    put(0, 8);
    put(table, 8);
    return b;
}

QString nestedDicts(int depth)
{
    QString s;
    for (int i = 0; i < depth; ++i)
        s += QStringLiteral("<key>k</key><dict>");
    for (int i = 0; i < depth; ++i)
        s += QStringLiteral("</dict>");
    return s;
}

} // namespace

TEST(PlistReader, ReadsXmlAndBinaryAlike)
{
    const QString xmlPath = fixturePath(QStringLiteral("tools/plist/every_type.plist"));
    expectEveryType(PlistReader::readDict(xmlPath));

    const QByteArray bin = binaryPlist(readAll(xmlPath));
    ASSERT_TRUE(bin.startsWith("bplist00"));
    TempTree t;
    expectEveryType(PlistReader::readDict(t.write(QStringLiteral("every_type.bin.plist"), bin)));
    EXPECT_EQ(*PlistReader::parseDict(bin).dict, *PlistReader::readDict(xmlPath).dict);
}

TEST(PlistReader, MalformedInputIsSkippedWithAReason)
{
    const QByteArray good = binaryPlist(readAll(fixturePath(QStringLiteral("tools/plist/every_type.plist"))));
    QByteArray flipped = good;
    flipped[flipped.size() - 1] = '\x7f'; // offset table pointing past the end
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("Label = com.example.x;\n")},
        {"unclosed xml", readAll(fixturePath(QStringLiteral("tools/plist/unclosed.plist")))},
        {"top-level array", readAll(fixturePath(QStringLiteral("tools/plist/top_array.plist")))},
        {"top-level array, binary",
         binaryPlist(readAll(fixturePath(QStringLiteral("tools/plist/top_array.plist"))))},
        {"truncated binary", good.left(good.size() / 2)},
        {"bad trailer", flipped},
        {"header only", QByteArray("bplist00")},
        {"one level too deep, xml", xmlPlist(nestedDicts(PlistReader::kMaxDepth))},
        {"one level too deep, binary", binaryPlist(xmlPlist(nestedDicts(PlistReader::kMaxDepth)))},
        {"far too deep, binary", nestedBinary(200000)},
        {"array holding itself", QByteArray("bplist00\xa1\x00\x08\0\0\0\0\0\0\x01\x01"
                                            "\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x0a",
                                            8 + 3 + 32)},
        // {"a" U+0000 (UTF-16): "x"}; the library asserts that no key holds a NUL.
        {"key holding U+0000", QByteArray("bplist00\xd1\x01\x02\x62\0a\0\0\x51x\x08\x0b\x10"
                                          "\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0\x03"
                                          "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x12",
                                          8 + 3 + 5 + 2 + 3 + 32)},
    };
    for (const auto& c : cases) {
        const PlistRead r = PlistReader::parseDict(c.bytes);
        EXPECT_FALSE(r.dict.has_value()) << c.name;
        EXPECT_FALSE(r.skip.isEmpty()) << c.name;
    }
    // The top dictionary and its nested ones make exactly the deepest nesting allowed.
    EXPECT_TRUE(PlistReader::parseDict(xmlPlist(nestedDicts(PlistReader::kMaxDepth - 1))).dict.has_value());
    EXPECT_TRUE(PlistReader::parseDict(binaryPlist(xmlPlist(nestedDicts(PlistReader::kMaxDepth - 1))))
                    .dict.has_value());
    // Tags inside comments and CDATA do not nest.
    const PlistRead commented = PlistReader::parseDict(xmlPlist(
        QStringLiteral("<!-- </dict></dict> --><key>A</key><string><![CDATA[</dict><dict>]]></string>") +
        nestedDicts(PlistReader::kMaxDepth - 1)));
    ASSERT_TRUE(commented.dict.has_value()) << qPrintable(commented.skip);
    EXPECT_EQ(commented.dict->value(QStringLiteral("A")).toString(), QStringLiteral("</dict><dict>"));
}

TEST(PlistReader, OnlyRegularFilesWithinTheSizeBoundAreRead)
{
    TempTree t;
    const QString big = t.write(
        QStringLiteral("big.plist"),
        xmlPlist(
            QStringLiteral("<key>Pad</key><string>%1</string>").arg(QString(PlistReader::kMaxBytes, u'x'))));
    const QString pipe = t.path(QStringLiteral("pipe.plist"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"over the bound", big},
        {"folder", t.mkdir(QStringLiteral("dir.plist"))},
        {"pipe (must not block)", pipe},
        {"missing", t.path(QStringLiteral("missing.plist"))},
    };
    for (const auto& c : cases) {
        const PlistRead r = PlistReader::readDict(c.path);
        EXPECT_FALSE(r.dict.has_value()) << c.name;
        EXPECT_FALSE(r.skip.isEmpty()) << c.name;
    }
}
