#include "photo_fixtures.h"
#include "test_support.h"
#include "valuation/heif_canvas.h"

#include <gtest/gtest.h>

using namespace PhotoFixtures;

namespace {

QByteArray box(const char* type, const QByteArray& body)
{
    return be32(std::uint32_t(8 + body.size())) + QByteArray(type, 4) + body;
}

// A version 2 item entry: id, protection, type, empty name.
QByteArray infe(int id, const char* type)
{
    return box("infe",
               QByteArray("\x02\0\0\0", 4) + be16(id) + be16(0) + QByteArray(type, 4) + QByteArray(1, '\0'));
}

// A version 1 location table of one item in one extent, offsets and lengths of 4 bytes.
QByteArray iloc(int id, int method, std::uint32_t offset, std::uint32_t length)
{
    return box("iloc", QByteArray("\x01\0\0\0", 4) + be16(0x4400) + be16(1) + be16(id) + be16(method) +
                           be16(0) + be16(1) + be32(offset) + be32(length));
}

// A file of a brand box and one meta box over the given item boxes, then `after`.
QByteArray heif(const QList<QByteArray>& entries, const QByteArray& location, const QByteArray& idat,
                const QByteArray& after = {})
{
    QByteArray info = QByteArray(4, '\0') + be16(int(entries.size()));
    for (const QByteArray& e : entries)
        info += e;
    const QByteArray ftyp = box("ftyp", QByteArray("heic\0\0\0\0mif1heic", 16));
    return ftyp + box("meta", QByteArray(4, '\0') + box("iinf", info) + location + idat) + after;
}

// A grid's data: one tile, the output size in fields of 2 bytes, or of 4 with `wide`.
QByteArray grid(std::uint32_t w, std::uint32_t h, bool wide = false)
{
    const QByteArray head("\0", 1);
    return wide ? head + QByteArray("\x01\0\0", 3) + be32(w) + be32(h)
                : head + QByteArray("\0\0\0", 3) + be16(int(w)) + be16(int(h));
}

// The grid of item 2 in the media data at the end of the file, located by its offset in the file.
QByteArray gridInMediaData(const QByteArray& data)
{
    const QList<QByteArray> items{infe(1, "hvc1"), infe(2, "grid")};
    const qsizetype before = heif(items, iloc(2, 0, 0, 0), {}).size();
    return heif(items, iloc(2, 0, std::uint32_t(before + 8), std::uint32_t(data.size())), {},
                box("mdat", data));
}

} // namespace

TEST(HeifCanvas, GridsAndOverlaysAtTheSizeTheirDataGives)
{
    const QList<QByteArray> oneGrid{infe(1, "hvc1"), infe(2, "grid")};
    const QByteArray overlay = QByteArray(2, '\0') + QByteArray(8, '\xff') + be16(3000) + be16(2000);
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<std::uint64_t> pixels;
    } cases[] = {
        {"the fixture", readAll(fixturePath(QStringLiteral("photos/heic-grid-claims-32767.heic"))),
         std::uint64_t(32767) * 32767},
        {"grid in the item data box", heif(oneGrid, iloc(2, 1, 0, 8), box("idat", grid(4032, 3024))),
         std::uint64_t(4032) * 3024},
        {"grid with wide fields", heif(oneGrid, iloc(2, 1, 0, 12), box("idat", grid(70000, 70000, true))),
         std::uint64_t(70000) * 70000},
        {"grid in the media data", gridInMediaData(grid(300, 200)), std::uint64_t(300) * 200},
        {"overlay", heif({infe(3, "iovl")}, iloc(3, 1, 0, 14), box("idat", overlay)),
         std::uint64_t(3000) * 2000},
        {"no derived image", heif({infe(1, "hvc1")}, iloc(1, 0, 0, 0), {}), std::uint64_t(0)},
        {"grid without a location", heif(oneGrid, iloc(1, 1, 0, 8), box("idat", grid(64, 64))), std::nullopt},
        {"grid data past the box", heif(oneGrid, iloc(2, 1, 4, 8), box("idat", grid(64, 64))), std::nullopt},
        {"grid data too short", heif(oneGrid, iloc(2, 1, 0, 6), box("idat", grid(64, 64).left(6))),
         std::nullopt},
        {"meta cut short", heif(oneGrid, iloc(2, 1, 0, 8), box("idat", grid(64, 64))).left(60), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeifCanvas::largestPixels(c.bytes), c.pixels) << c.name;
}

// Item entries and the boxes beside them each cost once: a file within the photo size limit of
// many grid entries and many other boxes is read in one pass.
TEST(HeifCanvas, ManyEntriesAmongManyBoxes)
{
    const QList<QByteArray> entries(200'000, infe(2, "grid"));
    const QByteArray others = box("free", {}).repeated(1'000'000);
    const QByteArray bytes = heif(entries, others + iloc(2, 1, 0, 8), box("idat", grid(300, 200)));
    EXPECT_EQ(HeifCanvas::largestPixels(bytes), std::uint64_t(300) * 200);
}

namespace {

// The primary item's id.
QByteArray pitm(int id)
{
    return box("pitm", QByteArray(4, '\0') + be16(id));
}

// Item properties: each item's 'ispe' of the given size (one property per item, in order).
QByteArray sizes(const QList<std::pair<int, QSize>>& items)
{
    QByteArray properties;
    QByteArray associations = QByteArray(4, '\0') + be32(std::uint32_t(items.size()));
    int index = 0;
    for (const auto& [id, size] : items) {
        properties += box("ispe", QByteArray(4, '\0') + be32(std::uint32_t(size.width())) +
                                      be32(std::uint32_t(size.height())));
        associations += be16(id) + QByteArray(1, '\1') + QByteArray(1, char(0x80 | ++index));
    }
    return box("iprp", box("ipco", properties) + box("ipma", associations));
}

// Derived-image references: from each item to the items it is made of.
QByteArray dimg(const QList<std::pair<int, QList<int>>>& refs)
{
    QByteArray body(4, '\0');
    for (const auto& [from, to] : refs) {
        QByteArray ref = be16(from) + be16(int(to.size()));
        for (int id : to)
            ref += be16(id);
        body += box("dimg", ref);
    }
    return box("iref", body);
}

// A version 0 item entry: no item type.
QByteArray infe0(int id)
{
    return box("infe", QByteArray(4, '\0') + be16(id) + be16(0) + QByteArray("name\0", 5));
}

} // namespace

// The primary image's stored size, and derived images made of nothing, from the boxes alone.
TEST(HeifCanvas, PrimarySizeAndWhatDerivedImagesAreMadeOf)
{
    const QByteArray tile = infe(1, "hvc1");
    const QByteArray gridData = box("idat", grid(64, 64));
    const QByteArray gridAt = iloc(2, 1, 0, 8);
    const struct {
        const char* name;
        QByteArray bytes;
        QSize primary;
        bool fromNothing;
    } cases[] = {
        {"iden of an item that is not there (the fuzzed file)",
         readAll(fixturePath(QStringLiteral("photos/heic-iden-missing-item-383.heic"))), QSize(8, 8), true},
        {"iden of an item without a type (the fuzzed file)",
         readAll(fixturePath(QStringLiteral("photos/heic-imginfo-513.heic"))), QSize(8, 8), true},
        {"one coded image", heif({tile}, pitm(1) + sizes({{1, QSize(4032, 3024)}}), {}), QSize(4032, 3024),
         false},
        {"grid of a coded tile",
         heif({tile, infe(2, "grid")},
              gridAt + pitm(2) + sizes({{1, {64, 64}}, {2, {64, 64}}}) + dimg({{2, {1}}}), gridData),
         QSize(64, 64), false},
        {"iden of a grid of a tile",
         heif({tile, infe(2, "grid"), infe(3, "iden")},
              gridAt + pitm(3) + sizes({{3, {64, 64}}}) + dimg({{2, {1}}, {3, {2}}}), gridData),
         QSize(64, 64), false},
        {"grid with no references", heif({tile, infe(2, "grid")}, gridAt + pitm(2), gridData), QSize(), true},
        {"grid of a missing tile", heif({infe(2, "grid")}, gridAt + dimg({{2, {1}}}), gridData), QSize(),
         true},
        {"overlay of metadata",
         heif({infe(1, "Exif"), infe(3, "iovl")}, iloc(3, 1, 0, 14) + dimg({{3, {1}}}),
              box("idat", QByteArray(2, '\0') + QByteArray(8, '\xff') + be16(30) + be16(20))),
         QSize(), true},
        {"iden of a typeless item", heif({infe0(1), infe(2, "iden")}, pitm(2) + dimg({{2, {1}}}), {}),
         QSize(), true},
        {"primary without a size", heif({tile}, pitm(1), {}), QSize(), false},
        {"size of another item", heif({tile, infe(5, "hvc1")}, pitm(1) + sizes({{5, {10, 10}}}), {}), QSize(),
         false},
        {"zero size", heif({tile}, pitm(1) + sizes({{1, {0, 10}}}), {}), QSize(), false},
    };
    for (const auto& c : cases) {
        const std::optional<HeifCanvas::Layout> layout = HeifCanvas::read(c.bytes);
        ASSERT_TRUE(layout) << c.name;
        EXPECT_EQ(layout->primary, c.primary) << c.name;
        EXPECT_EQ(layout->derivedFromNothing, c.fromNothing) << c.name;
    }
}
