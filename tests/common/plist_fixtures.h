#pragma once

#include <QByteArray>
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
