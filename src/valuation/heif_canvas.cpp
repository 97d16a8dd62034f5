#include "valuation/heif_canvas.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <algorithm>

namespace HeifCanvas {

namespace {

constexpr std::uint32_t fourcc(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3]));
}

// The most bytes of item data read: an overlay's canvas size ends at byte 18.
constexpr qsizetype kDataNeeded = 18;

// Big-endian numbers and byte runs from a range; a read past its end fails this read and every
// later one.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    qsizetype left() const { return ok_ ? bytes_.size() - pos_ : 0; }
    QByteArrayView rest() const { return ok_ ? bytes_.sliced(pos_) : QByteArrayView(); }

    // An unsigned number of n bytes (0 to 8; 0 reads nothing and gives 0).
    std::uint64_t number(int n)
    {
        if (n < 0 || n > 8 || n > left()) {
            ok_ = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | std::uint8_t(bytes_[pos_++]);
        return v;
    }

    QByteArrayView take(std::uint64_t n)
    {
        if (n > std::uint64_t(left())) {
            ok_ = false;
            return {};
        }
        const QByteArrayView part = bytes_.sliced(pos_, qsizetype(n));
        pos_ += qsizetype(n);
        return part;
    }

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

struct Box {
    std::uint32_t type = 0;
    QByteArrayView body;
};

// The next box of the reader's range; empty when it runs past the range.
std::optional<Box> nextBox(Reader& r)
{
    std::uint64_t size = r.number(4);
    const auto type = std::uint32_t(r.number(4));
    std::uint64_t header = 8;
    if (size == 1) {
        size = r.number(8);
        header = 16;
    } else if (size == 0) {
        size = header + std::uint64_t(r.left()); // to the end of the range
    }
    if (!r.ok() || size < header)
        return std::nullopt;
    const QByteArrayView body = r.take(size - header);
    if (!r.ok())
        return std::nullopt;
    return Box{type, body};
}

// The boxes that fill a range; empty when one runs past it.
std::optional<QList<Box>> boxesIn(QByteArrayView range)
{
    Reader r(range);
    QList<Box> boxes;
    while (r.left() > 0) {
        const std::optional<Box> box = nextBox(r);
        if (!box)
            return std::nullopt;
        boxes.append(*box);
    }
    return boxes;
}

// Where an item's data lies: its extents, still encoded, read only when the data is wanted.
struct Location {
    int method = 0; // 0: offsets in the file, 1: in the 'idat' box
    std::uint64_t base = 0;
    int count = 0;
    QByteArrayView extents;
    int offsetSize = 0, lengthSize = 0, indexSize = 0;
};

// The item locations of an 'iloc' box by item id (the first entry of an id); empty when damaged.
std::optional<QHash<std::uint32_t, Location>> locations(QByteArrayView iloc)
{
    Reader r(iloc);
    const int version = int(r.number(1));
    r.number(3);
    const auto sizes = int(r.number(2));
    if (!r.ok() || version > 2)
        return std::nullopt;
    Location shape;
    shape.offsetSize = sizes >> 12;
    shape.lengthSize = sizes >> 8 & 0xF;
    const int baseSize = sizes >> 4 & 0xF;
    shape.indexSize = version > 0 ? sizes & 0xF : 0;
    const int idSize = version < 2 ? 2 : 4;
    const std::uint64_t items = r.number(idSize);
    QHash<std::uint32_t, Location> out;
    for (std::uint64_t i = 0; i < items && r.ok(); ++i) {
        Location loc = shape;
        const auto id = std::uint32_t(r.number(idSize));
        loc.method = version > 0 ? int(r.number(2) & 0xF) : 0;
        r.number(2); // data reference: this file
        loc.base = r.number(baseSize);
        loc.count = int(r.number(2));
        loc.extents =
            r.take(std::uint64_t(loc.count) * std::uint64_t(loc.indexSize + loc.offsetSize + loc.lengthSize));
        if (r.ok() && !out.contains(id))
            out.insert(id, loc);
    }
    if (!r.ok())
        return std::nullopt;
    return out;
}

// The first bytes of an item's data (at most kDataNeeded); empty when an extent lies outside its
// source or holds nothing.
std::optional<QByteArray> itemData(const Location& loc, QByteArrayView file, QByteArrayView idat)
{
    if (loc.method > 1)
        return std::nullopt;
    const QByteArrayView source = loc.method == 0 ? file : idat;
    Reader r(loc.extents);
    QByteArray data;
    for (int k = 0; k < loc.count && data.size() < kDataNeeded; ++k) {
        r.number(loc.indexSize);
        const std::uint64_t offset = loc.base + r.number(loc.offsetSize);
        std::uint64_t length = r.number(loc.lengthSize);
        if (!r.ok() || offset < loc.base || offset >= std::uint64_t(source.size()))
            return std::nullopt;
        const std::uint64_t there = std::uint64_t(source.size()) - offset;
        if (length == 0)
            length = there; // to the end of the source
        if (length > there)
            return std::nullopt;
        const auto wanted =
            qsizetype(std::min<std::uint64_t>(length, std::uint64_t(kDataNeeded - data.size())));
        data += source.sliced(qsizetype(offset), wanted);
    }
    return data;
}

// Width × height from a grid's or an overlay's data; empty when the data is too short.
std::optional<std::uint64_t> canvasPixels(std::uint32_t type, const QByteArray& data)
{
    if (data.size() < 2)
        return std::nullopt;
    const int field = (data[1] & 1) ? 4 : 2;
    // grid: version, flags, rows - 1, columns - 1; overlay: version, flags, four fill channels.
    const qsizetype at = type == fourcc("grid") ? 4 : 2 + 4 * 2;
    if (data.size() < at + 2 * qsizetype(field))
        return std::nullopt;
    Reader r(QByteArrayView(data).sliced(at));
    const std::uint64_t width = r.number(field);
    const std::uint64_t height = r.number(field);
    return width * height;
}

// The item types that are pictures (as libheif 1.15 takes them), and those of them derived from
// other items.
bool isImage(std::uint32_t type)
{
    for (std::uint32_t t :
         {fourcc("hvc1"), fourcc("av01"), fourcc("jpeg"), fourcc("grid"), fourcc("iovl"), fourcc("iden")})
        if (type == t)
            return true;
    return false;
}

bool isDerived(std::uint32_t type)
{
    return type == fourcc("grid") || type == fourcc("iovl") || type == fourcc("iden");
}

// The primary item's id from a 'pitm' box.
std::optional<std::uint32_t> primaryId(QByteArrayView pitm)
{
    Reader r(pitm);
    const int version = int(r.number(1));
    r.number(3);
    const auto id = std::uint32_t(r.number(version == 0 ? 2 : 4));
    return r.ok() ? std::optional(id) : std::nullopt;
}

// The stored size of an item: its first 'ispe' property in 'iprp'; invalid when it has none or the
// boxes are damaged.
QSize storedSize(QByteArrayView iprp, std::uint32_t item)
{
    const std::optional<QList<Box>> boxes = boxesIn(iprp);
    if (!boxes)
        return {};
    std::optional<QList<Box>> properties;
    std::optional<QByteArrayView> ipma;
    for (const Box& box : *boxes) {
        if (box.type == fourcc("ipco") && !properties)
            properties = boxesIn(box.body);
        else if (box.type == fourcc("ipma") && !ipma)
            ipma = box.body;
    }
    if (!properties || !ipma)
        return {};
    Reader r(*ipma);
    const int version = int(r.number(1));
    const bool wideIndex = r.number(3) & 1;
    const std::uint64_t entries = r.number(4);
    for (std::uint64_t i = 0; i < entries && r.ok(); ++i) {
        const auto id = std::uint32_t(r.number(version < 1 ? 2 : 4));
        const int count = int(r.number(1));
        for (int k = 0; k < count && r.ok(); ++k) {
            const std::uint64_t index = r.number(wideIndex ? 2 : 1) & (wideIndex ? 0x7FFF : 0x7F);
            if (!r.ok() || id != item || index == 0 || index > std::uint64_t(properties->size()))
                continue;
            const Box& property = properties->at(qsizetype(index - 1));
            if (property.type != fourcc("ispe"))
                continue;
            Reader ispe(property.body);
            ispe.number(4);
            const std::uint64_t w = ispe.number(4);
            const std::uint64_t h = ispe.number(4);
            if (!ispe.ok() || w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
                return {};
            return {int(w), int(h)};
        }
    }
    return {};
}

// The items each item derives its picture from ('dimg' references); empty when 'iref' is damaged.
std::optional<QHash<std::uint32_t, QList<std::uint32_t>>> derivedFrom(QByteArrayView iref)
{
    Reader r(iref);
    const int version = int(r.number(1));
    r.number(3);
    const std::optional<QList<Box>> references = boxesIn(r.rest());
    if (!r.ok() || !references)
        return std::nullopt;
    const int idSize = version == 0 ? 2 : 4;
    QHash<std::uint32_t, QList<std::uint32_t>> out;
    for (const Box& reference : *references) {
        if (reference.type != fourcc("dimg"))
            continue;
        Reader e(reference.body);
        const auto from = std::uint32_t(e.number(idSize));
        const std::uint64_t count = e.number(2);
        QList<std::uint32_t>& to = out[from];
        for (std::uint64_t k = 0; k < count && e.ok(); ++k)
            to.append(std::uint32_t(e.number(idSize)));
        if (!e.ok())
            return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<Layout> read(const QByteArray& bytes)
{
    // The first 'meta' box of the file, a full box over the item boxes.
    Reader file(bytes);
    std::optional<Box> meta;
    while (!meta && file.left() > 0) {
        const std::optional<Box> box = nextBox(file);
        if (!box)
            return std::nullopt;
        if (box->type == fourcc("meta"))
            meta = box;
    }
    if (!meta || meta->body.size() < 4)
        return std::nullopt;
    const std::optional<QList<Box>> children = boxesIn(meta->body.sliced(4));
    if (!children)
        return std::nullopt;
    const auto child = [&children](std::uint32_t type) -> std::optional<QByteArrayView> {
        for (const Box& box : *children)
            if (box.type == type)
                return box.body;
        return std::nullopt;
    };

    const std::optional<QByteArrayView> iinf = child(fourcc("iinf"));
    if (!iinf)
        return std::nullopt;
    Reader info(*iinf);
    const int infoVersion = int(info.number(1));
    info.number(3);
    info.number(infoVersion == 0 ? 2 : 4); // entry count
    const std::optional<QList<Box>> entries = boxesIn(info.rest());
    if (!info.ok() || !entries)
        return std::nullopt;

    const QByteArrayView idat = child(fourcc("idat")).value_or(QByteArrayView());
    std::optional<QHash<std::uint32_t, Location>> where;
    QHash<std::uint32_t, std::uint32_t> types; // the first entry of an id; 0: no item type
    Layout layout;
    for (const Box& entry : *entries) {
        if (entry.type != fourcc("infe"))
            continue;
        Reader e(entry.body);
        const int version = int(e.number(1));
        e.number(3);
        const auto id = std::uint32_t(e.number(version < 3 ? 2 : 4));
        if (version < 2) {
            if (e.ok() && !types.contains(id))
                types.insert(id, 0); // no item type: no image
            continue;
        }
        e.number(2); // protection
        const auto type = std::uint32_t(e.number(4));
        if (!e.ok())
            return std::nullopt;
        if (!types.contains(id))
            types.insert(id, type);
        if (type != fourcc("grid") && type != fourcc("iovl"))
            continue;
        if (!where) {
            const std::optional<QByteArrayView> iloc = child(fourcc("iloc"));
            where = iloc ? locations(*iloc) : std::nullopt;
            if (!where)
                return std::nullopt;
        }
        const auto loc = where->constFind(id);
        if (loc == where->cend())
            return std::nullopt;
        const std::optional<QByteArray> data = itemData(*loc, bytes, idat);
        const std::optional<std::uint64_t> pixels = data ? canvasPixels(type, *data) : std::nullopt;
        if (!pixels)
            return std::nullopt;
        layout.largestCanvas = std::max(layout.largestCanvas, *pixels);
    }

    const std::optional<QByteArrayView> iref = child(fourcc("iref"));
    const auto sources = iref ? derivedFrom(*iref) : QHash<std::uint32_t, QList<std::uint32_t>>();
    for (auto t = types.cbegin(); t != types.cend() && !layout.derivedFromNothing; ++t) {
        if (!isDerived(t.value()))
            continue;
        const QList<std::uint32_t> from = sources ? sources->value(t.key()) : QList<std::uint32_t>();
        layout.derivedFromNothing = from.isEmpty() || std::any_of(from.cbegin(), from.cend(), [&](auto id) {
                                        return !isImage(types.value(id, 0));
                                    });
    }

    const std::optional<QByteArrayView> pitm = child(fourcc("pitm"));
    const std::optional<std::uint32_t> primary = pitm ? primaryId(*pitm) : std::nullopt;
    const std::optional<QByteArrayView> iprp = child(fourcc("iprp"));
    if (primary && iprp)
        layout.primary = storedSize(*iprp, *primary);
    return layout;
}

std::optional<std::uint64_t> largestPixels(const QByteArray& bytes)
{
    const std::optional<Layout> layout = read(bytes);
    return layout ? std::optional(layout->largestCanvas) : std::nullopt;
}

} // namespace HeifCanvas
