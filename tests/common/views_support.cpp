/*
 * Helpers for the view tests. They fix a repeatable look, run scans through AppState, and settle
 * or render widgets. They also inspect a widget tree for texts and buttons that are cut, shrunk,
 * overlapping, out of reach or showing machine-specific facts. Each inspector returns one readable
 * line per finding, so an empty list means the check passed. The inspectors share the private
 * helpers shownIn, areaIn, visiblePart and onScreen, which work in root's coordinates.
 */
#include "views_support.h"

#include "test_support.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "health/health_report.h"
#include "health/ssd_tab_rules.h"
#include "kit/theme.h"
#include "kit/views/capsule_button.h"
#include "kit/views/pill.h"
#include "kit/views/scroller.h"
#include "kit/views/text_label.h"
#include "platform/accessibility.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <tuple>

// Pins font, motion, ink and language so measures and pictures match from run to run. Reduced
// motion lets figures take their final values at once, which settleDrawing relies on.
void useLook(bool dark, bool english)
{
    QApplication::setFont(QFont(QStringLiteral("Noto Sans")));
    Accessibility::setReduceMotionOverride(true);
    Ink::setDark(dark);
    Lang::setEn(english);
}

QWidget* scrollContent(QWidget* view)
{
    auto* scroller = view->findChild<Scroller*>();
    return scroller ? scroller->area()->widget() : nullptr;
}

AppState::Scan firstScanThen(const HealthReport& report, const HealthReport& next)
{
    // The counter is shared by every copy of the returned scan. The first call through any copy
    // yields report and all later calls yield next. It is atomic, so calls from several threads
    // still see exactly one first call.
    auto runs = std::make_shared<std::atomic<int>>(0);
    return [report, next, runs] { return runs->fetch_add(1) == 0 ? report : next; };
}

void scanOnce(AppState& state)
{
    bool done = false;
    state.rescanHealth([&done] { done = true; });
    // Uses waitUntil's default limit of 10 s; settle then delivers the updates that the scan's end
    // posted to the views.
    EXPECT_TRUE(waitUntil([&done] { return done; })) << "the first scan did not end";
    settle();
}

void settle()
{
    // Several rounds, so events posted while earlier ones were handled are delivered as well.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

namespace {

bool shownIn(const QWidget* w, const QWidget* root)
{
    // Walks up from w itself. Any hidden widget on the way makes it unshown; reaching root ends
    // the walk. A chain that never meets root counts as shown if nothing on it is hidden.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isHidden())
            return false;
        if (p == root)
            return true;
    }
    return true;
}

// The scroll area whose viewport p is; null for other widgets.
const QAbstractScrollArea* viewportOf(const QWidget* p)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
    return area && area->viewport() == p ? area : nullptr;
}

QRect areaIn(const QWidget* w, const QWidget* root)
{
    return QRect(w->mapTo(root, QPoint(0, 0)), w->size());
}

// The part of w that the window shows: cut by every ancestor up to root. Inside a scroll area the
// content scrolled out of view counts as shown in the directions it scrolls; sideways, with
// horizontal scrolling off, the view's edges cut it.
QRect visiblePart(const QWidget* w, const QWidget* root)
{
    QRect r = areaIn(w, root);
    // The walk stops at the first scroll viewport, so that viewport and its ancestors never cut r
    // vertically. For example, a label at x −10..89 in a viewport 0..199 that never scrolls
    // sideways is cut to 0..89.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect bounds = areaIn(p, root);
        if (const QAbstractScrollArea* area = viewportOf(p)) {
            if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                r &= QRect(bounds.left(), r.top(), bounds.width(), r.height());
            return r;
        }
        r &= bounds;
        if (p == root)
            break;
    }
    return r;
}

// The part of w on screen now: cut by every ancestor, scroll areas included; empty when scrolled
// out of view.
QRect onScreen(const QWidget* w, const QWidget* root)
{
    QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
    // Unlike visiblePart, viewports cut here too, so a row scrolled out of its list comes out
    // empty.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
        if (p == root)
            break;
    }
    return r;
}

// The title of a button that paints its own; null for other buttons (their labels are kit texts).
QString buttonTitle(const QAbstractButton* b)
{
    if (auto* c = qobject_cast<const CapsuleButton*>(b)) // the kit's GreenButton too
        return c->title();
    return QString();
}

QString describe(const QWidget* w, const QString& text, const char* why)
{
    // For example: cut "Scan" (TextLabel, 120×18).
    return QStringLiteral("%1 \"%2\" (%3, %4×%5)")
        .arg(QString::fromLatin1(why), text, QString::fromLatin1(w->metaObject()->className()))
        .arg(w->width())
        .arg(w->height());
}

} // namespace

QStringList clippedTexts(QWidget* root)
{
    QStringList out;
    // Labels that are hidden or blank are skipped, since they cannot show a cut.
    for (TextLabel* label : root->findChildren<TextLabel*>()) {
        if (!shownIn(label, root) || label->text().trimmed().isEmpty())
            continue;
        const TextStyle& s = label->style();
        // A single-line label is faulty when it reports itself cut or is lower than its size hint.
        // A wrapping label is faulty when it is lower than heightForWidth at its current width.
        if (!s.wrap) {
            if (label->isCut())
                out.append(describe(label, label->text(), "cut"));
            if (label->height() < label->sizeHint().height())
                out.append(describe(label, label->text(), "too low"));
        } else if (label->height() < label->heightForWidth(label->width())) {
            out.append(describe(label, label->text(), "wrapped text cut"));
        } else if (s.maxLines > 0) {
            // With a line limit, an unlimited copy is measured at the same width. If the copy is
            // taller, lines were dropped past maxLines even though the label itself fits.
            TextStyle unbounded = s;
            unbounded.maxLines = 0;
            const TextLabel whole(label->text(), unbounded);
            if (whole.heightForWidth(label->width()) > label->heightForWidth(label->width()))
                out.append(describe(label, label->text(), "more lines than it may show"));
        }
        // The label's full rectangle in root coordinates is compared with what its ancestors let
        // through, so any cut by a container shows as a difference.
        if (visiblePart(label, root) != QRect(label->mapTo(root, QPoint(0, 0)), label->size()))
            out.append(describe(label, label->text(), "outside its container"));
    }
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        // Only buttons that paint their own title are checked here; the texts of other buttons are
        // TextLabels and were checked above.
        if (!shownIn(b, root) || buttonTitle(b).isNull())
            continue;
        if (b->width() < b->sizeHint().width() || b->height() < b->sizeHint().height())
            out.append(describe(b, buttonTitle(b), "button cut"));
        if (visiblePart(b, root) != QRect(b->mapTo(root, QPoint(0, 0)), b->size()))
            out.append(describe(b, buttonTitle(b), "button outside its container"));
    }
    // Content wider than a view that does not scroll sideways is cut at the view's edge.
    for (QScrollArea* area : root->findChildren<QScrollArea*>()) {
        QWidget* content = area->widget();
        if (!content || !shownIn(area, root) || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            continue;
        // Only views whose horizontal bar is always off count, because the others can scroll to
        // the overflow.
        if (content->width() > area->viewport()->width())
            out.append(QStringLiteral("content %1 px wide in a view of %2 px (%3)")
                           .arg(content->width())
                           .arg(area->viewport()->width())
                           .arg(QString::fromLatin1(content->metaObject()->className())));
    }
    return out;
}

QStringList shrunkTexts(QWidget* root)
{
    QStringList out;
    for (TextLabel* label : root->findChildren<TextLabel*>()) {
        if (!shownIn(label, root) || label->style().wrap || label->text().trimmed().isEmpty())
            continue;
        // Natural width of the text in the label's font. It is reported when it exceeds the
        // content box by more than half a pixel and the style permits a scale below 1, so the
        // label drew it smaller.
        const qreal natural = QFontMetricsF(label->font(), label).horizontalAdvance(label->text());
        if (natural > label->contentsRect().width() + 0.5 && label->style().minScale < 1)
            out.append(describe(label, label->text(), "shrunk"));
    }
    return out;
}

namespace {

// Why w cannot be brought wholly into view inside root; empty when it can.
QString unreachable(const QWidget* w, const QWidget* root, Reach reach)
{
    // r follows w's rectangle in root coordinates. Ancestors outside scroll areas must contain it
    // whole. At a scroll viewport, each direction in which r sticks out must have a scroll bar
    // that is visible, has a range, is wholly on screen and is no shorter than r. r is then
    // clamped into the view as if scrolled there, and the walk goes on to the scroll area's own
    // ancestors.
    QRect r = areaIn(w, root);
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect view = areaIn(p, root);
        if (const QAbstractScrollArea* area = viewportOf(p)) {
            // Scrolled out of view: a scroll bar the user sees must bring it in.
            for (const auto& [bar, before, after, length, room] :
                 {std::tuple{area->verticalScrollBar(), r.top() < view.top(), r.bottom() > view.bottom(),
                             r.height(), view.height()},
                  std::tuple{area->horizontalScrollBar(), r.left() < view.left(), r.right() > view.right(),
                             r.width(), view.width()}}) {
                if (!before && !after)
                    continue;
                // Reach::inView allows no scrolling at all: anything outside the viewport fails.
                if (reach == Reach::inView)
                    return QStringLiteral("scrolled out of view");
                if (!bar->isVisible() || bar->maximum() <= bar->minimum())
                    return QStringLiteral("outside a view that does not scroll");
                if (onScreen(bar, root) != areaIn(bar, root))
                    return QStringLiteral("in a view whose scroll bar is cut off");
                // Even scrolled, a widget taller or wider than the view never fits in it whole.
                if (length > room)
                    return QStringLiteral("larger than the view it scrolls in");
            }
            // Scrolled into view.
            r.moveTop(std::clamp(r.top(), view.top(), view.bottom() - r.height() + 1));
            r.moveLeft(std::clamp(r.left(), view.left(), view.right() - r.width() + 1));
        } else if (!view.contains(r)) {
            return QStringLiteral("cut off by %1").arg(QString::fromLatin1(p->metaObject()->className()));
        }
        if (p == root)
            break;
    }
    return QString();
}

} // namespace

QStringList unreachableActions(QWidget* root, const QStringList& titles, Reach reach)
{
    QStringList out;
    const auto buttons = root->findChildren<QAbstractButton*>();
    // Per title, the first shown button whose own title, or the text of any TextLabel inside it,
    // equals the title exactly. With duplicate titles only the first match is judged.
    for (const QString& title : titles) {
        // A button by its own title or the text it holds.
        const auto found = std::find_if(buttons.begin(), buttons.end(), [&](const QAbstractButton* b) {
            if (!shownIn(b, root))
                return false;
            const auto labels = b->findChildren<TextLabel*>();
            return buttonTitle(b) == title ||
                   std::any_of(labels.begin(), labels.end(),
                               [&](const TextLabel* l) { return l->text() == title; });
        });
        if (found == buttons.end()) {
            out.append(QStringLiteral("\"%1\" not shown").arg(title));
            continue;
        }
        if (const QString why = unreachable(*found, root, reach); !why.isEmpty())
            out.append(QStringLiteral("\"%1\" %2").arg(title, why));
    }
    return out;
}

QStringList overlappingTexts(QWidget* root)
{
    struct Item {
        QWidget* w;
        QString text;
        QRect area;
    };
    QList<Item> items;
    // Only what is on screen: rows scrolled out of a list's view lie under nothing.
    const auto add = [&](QWidget* w, const QString& text) {
        // onScreen is used so rows scrolled out of a list's view fall away as empty areas.
        const QRect area = onScreen(w, root);
        if (shownIn(w, root) && !area.isEmpty())
            items.append({w, text, area});
    };
    for (TextLabel* label : root->findChildren<TextLabel*>())
        if (!label->text().trimmed().isEmpty())
            add(label, label->text());
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (!buttonTitle(b).isNull())
            add(b, buttonTitle(b));
    QStringList out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        for (qsizetype j = i + 1; j < items.size(); ++j) {
            const Item& a = items[i];
            const Item& b = items[j];
            // A button and the labels inside it always share space, so pairs where one widget
            // nests in the other are skipped.
            if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w))
                continue;
            // Touching edges is no overlap.
            if (a.area.adjusted(0, 0, -1, -1).intersects(b.area.adjusted(0, 0, -1, -1)))
                out.append(QStringLiteral("\"%1\" overlaps \"%2\"").arg(a.text, b.text));
        }
    }
    return out;
}

QStringList shownTexts(QWidget* root)
{
    QStringList out;
    for (const TextLabel* label : root->findChildren<TextLabel*>())
        if (label->isVisibleTo(root))
            out << label->text();
    return out;
}

QStringList vietnameseTexts(QWidget* root)
{
    static const QString letters =
        QStringLiteral("ăâđêôơưĂÂĐÊÔƠƯàáảãạằắẳẵặầấẩẫậèéẻẽẹềếểễệìíỉĩịòóỏõọồốổỗộờớởỡợùúủũụừứửữựỳýỷỹỵ");
    const auto vietnamese = [](const QString& text) {
        // NFC folds decomposed marks into single letters and lowercasing reduces the capitals, so
        // one set of letters catches both spellings.
        const QString folded = text.normalized(QString::NormalizationForm_C).toLower();
        for (QChar c : folded)
            if (letters.contains(c))
                return true;
        return false;
    };
    QStringList out;
    for (TextLabel* label : root->findChildren<TextLabel*>())
        if (shownIn(label, root) && vietnamese(label->text()))
            out.append(label->text());
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (shownIn(b, root) && (vietnamese(buttonTitle(b)) || vietnamese(b->toolTip())))
            out.append(buttonTitle(b) + QStringLiteral(" / ") + b->toolTip());
    return out;
}

QStringList everyShownText(QWidget* root)
{
    QStringList out = shownTexts(root);
    // Pills, button titles and tooltips are added to the labels' texts, so one text may appear
    // more than once.
    for (Pill* pill : root->findChildren<Pill*>())
        if (pill->isVisibleTo(root) && !pill->text().isEmpty())
            out.append(pill->text());
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !buttonTitle(b).isEmpty())
            out.append(buttonTitle(b));
        if (!w->toolTip().isEmpty())
            out.append(w->toolTip());
    }
    return out;
}

// Flags texts that hold what a placeholder page must not claim: the machine's name, a missing
// battery, the scan time, or a final note about an unread score. Each hit is prefixed with its
// kind, and one text can be flagged under several kinds.
QStringList placeholderFacts(const QStringList& texts, const QDateTime& launched, const QStringList& general)
{
    const QRegularExpression name(QStringLiteral("\\bMac\\b"));
    const auto names = [&name](const QStringList& list) {
        qsizetype n = 0;
        for (const QString& text : list)
            n += text.count(name);
        return n;
    };
    const QRegularExpression noBattery(QStringLiteral("không (dùng|có) pin|no battery|has none"),
                                       QRegularExpression::CaseInsensitiveOption);
    // The scan time in three forms: the label that L gives, and launched formatted once as a time
    // and once as a date.
    const QStringList scanTimes{L("Quét lúc %@", QString()).trimmed(),
                                fmt(QStringLiteral("HH:mm"), QStringLiteral("jmm")).format(launched),
                                fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd")).format(launched)};
    const QStringList finalNotes{HealthReport::unreadScoreTitle(), HealthReport::unreadScoreText(false),
                                 HealthReport::unreadScoreText(true), SSDTabRules::unreadLogNote()};
    // The name adds a "Mac" to what the page says of Macs in general.
    const bool named = names(texts) > names(general);
    QStringList out;
    for (const QString& text : texts) {
        if (named && text.contains(name) && !general.contains(text))
            out.append(QStringLiteral("name: ") + text);
        if (text.contains(noBattery))
            out.append(QStringLiteral("no battery: ") + text);
        for (const QString& t : scanTimes)
            if (text.contains(t))
                out.append(QStringLiteral("scan time: ") + text);
        for (const QString& n : finalNotes)
            if (text.contains(n))
                out.append(QStringLiteral("final note: ") + text);
    }
    return out;
}

namespace {

// Whether an animation under w still runs; endless ones (spinners, beacons) never come to rest.
bool animating(const QWidget* w)
{
    const auto animations = w->findChildren<QAbstractAnimation*>();
    return std::any_of(animations.begin(), animations.end(), [](const QAbstractAnimation* a) {
        // A loop count of −1 marks an endless animation, which never stops, so it is not waited
        // for.
        return a->state() == QAbstractAnimation::Running && a->loopCount() >= 0;
    });
}

} // namespace

void settleDrawing(QWidget* widget)
{
    // The look turns motion off, so figures and rings take their values at once; an animation that
    // still runs (a glide of its own) is waited for, never longer than its longest curve.
    settle();
    // Two seconds bound the wait, so an animation that keeps restarting cannot hang the test.
    QDeadlineTimer deadline(2000);
    while (animating(widget) && !deadline.hasExpired())
        QTest::qWait(10);
    // Activating the layout applies geometry changes made while settling before anything is
    // measured or drawn.
    if (widget->layout())
        widget->layout()->activate();
    settle();
}

QImage renderAndSave(QWidget* widget, const QString& name)
{
    // Without a folder to save in nobody looks at the picture: the screen is settled, not drawn
    // again (showing it has drawn it already).
    if (qEnvironmentVariable("KELVARO_RENDER_DIR").isEmpty()) {
        // The widget is still settled, so the checks that follow see final values.
        settleDrawing(widget);
        return QImage();
    }
    return renderImage(widget, name);
}

QImage renderImage(QWidget* widget, const QString& name)
{
    settleDrawing(widget);
    const qreal scale = 2;
    // Drawn at twice the size with a matching pixel ratio: a 300×200 widget gives a 600×400 image
    // painted in logical coordinates.
    QImage image(widget->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        // DrawChildren without DrawWindowBackground leaves transparent the pixels that no widget
        // paints.
        widget->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    const QString dir = qEnvironmentVariable("KELVARO_RENDER_DIR");
    // The picture is saved as name.png in KELVARO_RENDER_DIR, whose folders are created first. The
    // image is returned whether or not the save worked.
    if (!dir.isEmpty() && QDir().mkpath(dir))
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    return image;
}
