#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <plist/plist.h>

#include <cstdlib>

// The binary form of an XML property list, made by the library itself; empty when the XML is bad.
inline QByteArray binaryPlist(const QByteArray& xml)
{
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &root);
    if (!root)
        return {};
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(root, &bin, &len);
    plist_free(root);
    const QByteArray out(bin, static_cast<qsizetype>(len));
    plist_to_bin_free(bin);
    return out;
}

// An XML property list whose top level is a dictionary with the given body of keys and values.
inline QByteArray xmlPlist(const QString& body)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n") +
            body + QStringLiteral("\n</dict>\n</plist>\n"))
        .toUtf8();
}

// A binary list of `depth` arrays, each holding the next, written by hand because the library's own
// writer cannot nest this deep.
inline QByteArray nestedBinary(int depth)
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

// {"a" U+0000 (UTF-16): "x"} in the binary form; the library asserts that no key holds a NUL.
inline QByteArray keyHoldingNul()
{
    return QByteArray("bplist00\xd1\x01\x02\x62\0a\0\0\x51x\x08\x0b\x10"
                      "\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0\x03"
                      "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x12",
                      8 + 3 + 5 + 2 + 3 + 32);
}

// The text "a" U+0000 (UTF-16) in the binary form; asking the library for it as a C string stops
// the program.
inline QByteArray textHoldingNul()
{
    return QByteArray("bplist00\x62\0a\0\0\x08"
                      "\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0\x01"
                      "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x0d",
                      8 + 5 + 1 + 32);
}
