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

// Big-endian v in n bytes at the end of b.
inline void putBigEndian(QByteArray& b, quint64 v, int n)
{
    for (int i = n - 1; i >= 0; --i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Ends a binary list whose objects start at `offsets`, object 0 at the top, with its offset table and
// trailer.
inline void endBinary(QByteArray& b, const QList<quint64>& offsets, int offSize, int refSize)
{
    const quint64 table = static_cast<quint64>(b.size());
    for (quint64 o : offsets)
        putBigEndian(b, o, offSize);
    b.append(QByteArray(6, '\0'));
    putBigEndian(b, static_cast<quint64>(offSize), 1);
    putBigEndian(b, static_cast<quint64>(refSize), 1);
    putBigEndian(b, static_cast<quint64>(offsets.size()), 8);
    putBigEndian(b, 0, 8);
    putBigEndian(b, table, 8);
}

// A binary list of `depth` arrays, each holding the next, written by hand because the library's own
// writer cannot nest this deep.
inline QByteArray nestedBinary(int depth)
{
    const int refSize = 3;
    QByteArray b("bplist00");
    QList<quint64> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets.append(static_cast<quint64>(b.size()));
        b.append(static_cast<char>(0xA1));
        putBigEndian(b, static_cast<quint64>(i) + 1, refSize);
    }
    offsets.append(static_cast<quint64>(b.size()));
    b.append(static_cast<char>(0xA0));
    endBinary(b, offsets, 3, refSize);
    return b;
}

// A binary list of a dictionary with a bundle identifier and a chain of `levels` arrays (at most
// 250), each holding the next one twice: a few hundred bytes on disk, 2^levels arrays when read out.
inline QByteArray doublingBinary(int levels)
{
    QByteArray b("bplist00");
    QList<quint64> offsets;
    const auto object = [&](const QByteArray& bytes) {
        offsets.append(static_cast<quint64>(b.size()));
        b.append(bytes);
    };
    const auto text = [](const QByteArray& s) {
        return QByteArray("\x5F\x10", 2) + static_cast<char>(s.size()) + s;
    };
    const char first = 4; // the first array, after the dictionary and its three texts
    object(QByteArray("\xD2\x01\x03\x02", 4) + first);
    object(text("CFBundleIdentifier"));
    object(text("dev.sample.doubling"));
    object(text("Nest"));
    for (int i = 1; i < levels; ++i)
        object(QByteArray(1, '\xA2') + QByteArray(2, static_cast<char>(first + i)));
    object(QByteArray(1, '\xA0'));
    endBinary(b, offsets, 2, 1);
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
