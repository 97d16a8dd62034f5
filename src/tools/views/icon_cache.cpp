/*
 * Caches icons in two maps that live for the whole process: one keyed by lower-case file extension
 * and one keyed by bundle path. A lookup returns the cached icon or builds one, falling back to a
 * drawn symbol. The result is stored even when only the fallback was found, so a key is never
 * looked up twice.
 */
#include "tools/views/icon_cache.h"

#include "kit/views/symbol_image.h"
#include "platform/plist_reader.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPixmap>

namespace IconCache {

namespace {

QHash<QString, QIcon>& byType()
{
    static QHash<QString, QIcon> map;
    return map;
}

QHash<QString, QIcon>& byPath()
{
    static QHash<QString, QIcon> map;
    return map;
}

QIcon symbol(const QString& name)
{
    QIcon icon;
    // Pixmaps are drawn at device pixel ratios 1 and 2 so the icon also has a sharp version on
    // high-density screens. Null pixmaps are skipped, which can leave the icon empty.
    for (const qreal dpr : {1.0, 2.0}) {
        QPixmap p = SymbolImage::pixmap(name, 26, QColor(142, 142, 147), dpr);
        if (!p.isNull())
            icon.addPixmap(p);
    }
    return icon;
}

QIcon themed(const QString& name)
{
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
}

} // namespace

QIcon file(const QString& path)
{
    // Files without an extension share the empty key and get the document symbol.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (const auto it = byType().constFind(ext); it != byType().cend())
        return *it;
    QIcon icon;
    if (!ext.isEmpty()) {
        const QMimeType mime =
            QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
        icon = themed(mime.iconName());
        if (icon.isNull())
            icon = themed(mime.genericIconName());
    }
    if (icon.isNull())
        icon = symbol(QStringLiteral("doc.fill"));
    byType().insert(ext, icon);
    return icon;
}

QIcon app(const QString& bundle)
{
    if (const auto it = byPath().constFind(bundle); it != byPath().cend())
        return *it;
    QIcon icon;
    const PlistRead info = PlistReader::readDict(bundle + QStringLiteral("/Contents/Info.plist"));
    const QString name =
        info.dict ? info.dict->value(QStringLiteral("CFBundleIconFile")).toString() : QString();
    // Only a plain file name inside the bundle's Resources folder.
    if (!name.isEmpty() && !name.contains(u'/') && name != QLatin1String("..")) {
        const QString base = bundle + QStringLiteral("/Contents/Resources/") + name;
        for (const QString& candidate :
             {base, base + QStringLiteral(".png"), base + QStringLiteral(".icns")}) {
            QImageReader reader(candidate);
            if (QFileInfo(candidate).isFile() && reader.canRead()) {
                const QImage image = reader.read();
                if (!image.isNull()) {
                    icon = QIcon(QPixmap::fromImage(image));
                    break;
                }
            }
        }
    }
    if (icon.isNull())
        icon = symbol(QStringLiteral("square.grid.2x2.fill"));
    byPath().insert(bundle, icon);
    return icon;
}

int fileCount()
{
    return int(byType().size());
}

int appCount()
{
    return int(byPath().size());
}

} // namespace IconCache
