/*
 * Checks PlistReader on XML and binary property lists built from fixtures and from byte-level
 * helpers. readDict and parseDict return a PlistRead, and the tests expect either a dictionary
 * with an empty skip reason or a reason with no dictionary. parseValue instead returns a
 * PlistValue whose kind is null when the bytes cannot be read. The helpers build deep nesting and
 * binary lists whose objects are referenced many times, to test the depth and size bounds;
 * readDict must also refuse paths that are not regular files within kMaxBytes.
 */
#include "platform/plist_reader.h"
#include "plist_fixtures.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <QVariantList>

#include <sys/stat.h>

namespace {

// Shared by the XML and binary reads so both must give the same types; an ASSERT here only leaves
// this helper, and the calling test goes on.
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

// depth dictionaries, each under key k, opened and then all closed, as body text for xmlPlist.
QString nestedDicts(int depth)
{
    QString s;
    for (int i = 0; i < depth; ++i)
        s += QStringLiteral("<key>k</key><dict>");
    for (int i = 0; i < depth; ++i)
        s += QStringLiteral("</dict>");
    return s;
}

// A marker of the binary form with its count in a following 4-byte integer.
QByteArray counted(int marker, int n)
{
    // The marker byte, the integer marker and the 4-byte count make 6 bytes, which the offset sums
    // in the builders below rely on.
    QByteArray b(1, static_cast<char>(marker | 0x0F));
    b.append('\x12');
    putBigEndian(b, static_cast<quint64>(n), 4);
    return b;
}

// A binary list of {"k": [t, t, ...]}: one text t of `length` bytes, held `times` times.
QByteArray sharedText(int times, int length)
{
    QByteArray b("bplist00");
    // Each reference is one byte, so the dictionary at 8 takes 3 bytes and the key at 11 takes 2,
    // putting the array at 13 and the text after the array's 6-byte header and its `times`
    // references.
    const QList<quint64> offsets{8, 11, 13, 13 + 6 + static_cast<quint64>(times)};
    b.append("\xD1\x01\x02\x51k", 5);
    b.append(counted(0xA0, times) + QByteArray(times, '\x03'));
    b.append(counted(0x50, length) + QByteArray(length, 'x'));
    endBinary(b, offsets, 4, 1);
    return b;
}

// A binary list of a dictionary of `entries` entries whose keys are all one UTF-16 text of `length`
// characters.
QByteArray sharedKey(int entries, int length)
{
    QByteArray b("bplist00");
    // The dictionary's 6-byte header is followed by one key reference and one value reference per
    // entry, so the key text starts at 8 + 6 + 2 × entries; it takes 6 header bytes and 2 bytes
    // per UTF-16 character, and the value follows.
    const quint64 key = 8 + 6 + 2 * static_cast<quint64>(entries);
    const QList<quint64> offsets{8, key, key + 6 + 2 * static_cast<quint64>(length)};
    // Every key reference is object 1 and every value reference object 2, so all the entries share
    // one key text.
    b.append(counted(0xD0, entries) + QByteArray(entries, '\x01') + QByteArray(entries, '\x02'));
    b.append(counted(0x60, length) + QByteArray("\0a", 2).repeated(length));
    b.append("\x51v", 2);
    endBinary(b, offsets, 4, 1);
    return b;
}

} // namespace

TEST(PlistReader, ReadsXmlAndBinaryAlike)
{
    const QString xmlPath = fixturePath(QStringLiteral("tools/plist/every_type.plist"));
    expectEveryType(PlistReader::readDict(xmlPath));

    // Converting the XML fixture gives both forms the same values, so the two dictionaries must
    // compare equal.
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
        {"key holding U+0000", keyHoldingNul()},
    };
    // Every malformed case must give no dictionary and a nonempty reason.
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

// A shared object costs each time it is referenced: a list of a few hundred bytes that reads out to
// 2^40 arrays is refused before the library copies a single one, and so is a text whose copies
// would pass the bytes bound; within the bounds sharing is read.
TEST(PlistReader, SharedObjectsCountAsOftenAsTheyAreHeld)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"40 doublings", doublingBinary(40), false},
        {"one doubling past the bound", doublingBinary(18), false},
        {"within the bound", doublingBinary(17), true},
        {"a text read out past the bytes bound", sharedText(20, 1'000'000), false},
        {"a long key shared by many entries", sharedKey(250'000, 700'000), false},
        {"a text shared within the bytes bound", sharedText(20, 1000), true},
    };
    // Each case must either read fully with no reason or give a reason and no dictionary; for
    // example twenty references to a 1,000,000-byte text read out to 20,000,000 bytes and are
    // refused, while twenty to a 1000-byte text make 20,000 bytes and are read.
    for (const auto& c : cases) {
        const PlistRead r = PlistReader::parseDict(c.bytes);
        EXPECT_EQ(r.dict.has_value(), c.read) << c.name;
        EXPECT_EQ(r.skip.isEmpty(), c.read) << c.name;
    }
    // The 40-doubling list is under 400 bytes, so its refusal rests on what its objects read out
    // to, not on the file's size.
    EXPECT_LT(doublingBinary(40).size(), 400);
    EXPECT_EQ(PlistReader::parseDict(doublingBinary(17)).dict->value(QStringLiteral("CFBundleIdentifier")),
              QVariant(QStringLiteral("dev.sample.doubling")));

    // XML has no shared objects, and entities declared in its DOCTYPE are not expanded.
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n<!ENTITY l0 \"lol\">\n";
    // Each entity repeats the one before it ten times, so &l9; would read out to 10^9 copies of
    // lol, 3 × 10^9 characters.
    for (int i = 1; i < 10; ++i)
        laughs += QStringLiteral("<!ENTITY l%1 \"%2\">\n")
                      .arg(i)
                      .arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10))
                      .toUtf8();
    laughs += "]>\n<plist version=\"1.0\"><dict><key>K</key><string>&l9;</string></dict></plist>\n";
    const PlistRead xml = PlistReader::parseDict(laughs);
    // Refusing the file and reading it without expansion both pass; only a value of ten or more
    // characters, which only expansion gives, fails.
    if (xml.dict) {
        EXPECT_LT(xml.dict->value(QStringLiteral("K")).toString().size(), 10);
    }
}

TEST(PlistReader, ValuesKeepTheirKinds)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>CycleCount</key><integer>312</integer>
  <key>Amperage</key><integer>-1520</integer>
  <key>Wrapped</key><integer>18446744073709550116</integer>
  <key>IsCharging</key><false/>
  <key>Ratio</key><real>0.5</real>
  <key>Serial</key><data>RjVEMTIzAA==</data>
  <key>Since</key><date>2024-03-01T12:00:00Z</date>
  <key>Qmax</key><array><integer>4900</integer><integer>4890</integer></array>
  <key>BatteryData</key><dict><key>DesignCapacity</key><integer>5103</integer></dict>
</dict></plist>)";
    // Both forms must give the same kinds and values.
    for (const QByteArray& bytes : {xml, binaryPlist(xml)}) {
        const PlistValue v = PlistReader::parseValue(bytes);
        EXPECT_EQ(v["CycleCount"].integer(), 312);
        EXPECT_EQ(v["Amperage"].integer(), -1520);
        // 2^64 − 1500 is 18446744073709550116, so taking those 64 bits as signed gives −1500.
        EXPECT_EQ(v["Wrapped"].integer(), -1500); // an unsigned registry number read as signed
        EXPECT_EQ(v["IsCharging"].boolean(), false);
        EXPECT_EQ(v["Ratio"].real(), 0.5);
        ASSERT_NE(v["Serial"].data(), nullptr);
        EXPECT_EQ(*v["Serial"].data(), QByteArray("F5D123\0", 7));
        // parseValue gives null for a date, while parseDict gives a QDateTime.
        EXPECT_TRUE(v["Since"].isNull());
        ASSERT_NE(v["Qmax"].array(), nullptr);
        EXPECT_EQ(v["Qmax"].array()->size(), 2);
        EXPECT_EQ(v["BatteryData"]["DesignCapacity"].integer(), 5103);
    }
}

TEST(PlistReader, ValuesSurviveWhatStopsTheLibrary)
{
    const struct {
        const char* name;
        QByteArray bytes;
        PlistValue::Kind kind;
    } cases[] = {
        {"garbage", QByteArray("garbage"), PlistValue::Kind::null},
        {"empty", QByteArray(), PlistValue::Kind::null},
        {"text holding U+0000", textHoldingNul(), PlistValue::Kind::text},
        // Freeing a tree this deep overflows the stack inside the library.
        {"200000 nested arrays", nestedBinary(200000), PlistValue::Kind::null},
        {"key holding U+0000", keyHoldingNul(), PlistValue::Kind::null},
    };
    // The text holding U+0000 keeps its text kind, while a key holding it makes the whole value
    // null.
    for (const auto& c : cases)
        EXPECT_EQ(PlistReader::parseValue(c.bytes).kind(), c.kind) << c.name;
}

TEST(PlistReader, OnlyRegularFilesWithinTheSizeBoundAreRead)
{
    TempTree t;
    // kMaxBytes characters of padding plus the plist markup put the file over the bound.
    const QString big = t.write(
        QStringLiteral("big.plist"),
        xmlPlist(
            QStringLiteral("<key>Pad</key><string>%1</string>").arg(QString(PlistReader::kMaxBytes, u'x'))));
    const QString pipe = t.path(QStringLiteral("pipe.plist"));
    // No writer ever opens the pipe, so a reader that opened it with a blocking open would hang
    // the test.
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
    // None of these may give a dictionary, and each must come with a reason.
    for (const auto& c : cases) {
        const PlistRead r = PlistReader::readDict(c.path);
        EXPECT_FALSE(r.dict.has_value()) << c.name;
        EXPECT_FALSE(r.skip.isEmpty()) << c.name;
    }
}
