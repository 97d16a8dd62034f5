#include "views_support.h"

#include "foundation/lang.h"
#include "platform/accessibility.h"
#include "ui/theme.h"
#include "ui/views/capsule_button.h"
#include "ui/views/scroller.h"
#include "ui/views/text_label.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <cmath>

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

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

namespace {

bool shownIn(const QWidget* w, const QWidget* root)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isHidden())
            return false;
        if (p == root)
            return true;
    }
    return true;
}

// Whether p is the viewport of a scroll area: what it cuts off is scrolled away, not cut.
bool isViewport(const QWidget* p)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
    return area && area->viewport() == p;
}

// The part of w that the window shows: cut by every ancestor up to root. Inside a scroll area the
// content scrolled out of view counts as shown; what the scroll area itself shows is cut as usual.
QRect visiblePart(const QWidget* w, const QWidget* root)
{
    QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (isViewport(p))
            return r;
        r &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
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
    return QStringLiteral("%1 \"%2\" (%3, %4×%5)")
        .arg(QString::fromLatin1(why), text, QString::fromLatin1(w->metaObject()->className()))
        .arg(w->width())
        .arg(w->height());
}

} // namespace

QStringList clippedTexts(QWidget* root)
{
    QStringList out;
    for (TextLabel* label : root->findChildren<TextLabel*>()) {
        if (!shownIn(label, root) || label->text().trimmed().isEmpty())
            continue;
        const TextStyle& s = label->style();
        const QRect area = label->contentsRect();
        if (!s.wrap) {
            const qreal natural = QFontMetricsF(label->font(), label).horizontalAdvance(label->text());
            if (natural * s.minScale > area.width() + 0.5)
                out.append(describe(label, label->text(), "cut"));
            if (label->height() < label->sizeHint().height())
                out.append(describe(label, label->text(), "too low"));
        } else if (label->height() < label->heightForWidth(label->width())) {
            out.append(describe(label, label->text(), "wrapped text cut"));
        }
        if (visiblePart(label, root) != QRect(label->mapTo(root, QPoint(0, 0)), label->size()))
            out.append(describe(label, label->text(), "outside its container"));
    }
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!shownIn(b, root) || buttonTitle(b).isNull())
            continue;
        if (b->width() < b->sizeHint().width() || b->height() < b->sizeHint().height())
            out.append(describe(b, buttonTitle(b), "button cut"));
        if (visiblePart(b, root) != QRect(b->mapTo(root, QPoint(0, 0)), b->size()))
            out.append(describe(b, buttonTitle(b), "button outside its container"));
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
            if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w))
                continue;
            // Touching edges is no overlap.
            if (a.area.adjusted(0, 0, -1, -1).intersects(b.area.adjusted(0, 0, -1, -1)))
                out.append(QStringLiteral("\"%1\" overlaps \"%2\"").arg(a.text, b.text));
        }
    }
    return out;
}

QStringList vietnameseTexts(QWidget* root)
{
    static const QString letters =
        QStringLiteral("ăâđêôơưĂÂĐÊÔƠƯàáảãạằắẳẵặầấẩẫậèéẻẽẹềếểễệìíỉĩịòóỏõọồốổỗộờớởỡợùúủũụừứửữựỳýỷỹỵ");
    const auto vietnamese = [](const QString& text) {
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

namespace {

// Whether an animation under w still runs; endless ones (spinners, beacons) never come to rest.
bool animating(const QWidget* w)
{
    const auto animations = w->findChildren<QAbstractAnimation*>();
    return std::any_of(animations.begin(), animations.end(), [](const QAbstractAnimation* a) {
        return a->state() == QAbstractAnimation::Running && a->loopCount() >= 0;
    });
}

} // namespace

void settleDrawing(QWidget* widget)
{
    // The look turns motion off, so figures and rings take their values at once; an animation that
    // still runs (a glide of its own) is waited for, never longer than its longest curve.
    settle();
    QDeadlineTimer deadline(2000);
    while (animating(widget) && !deadline.hasExpired())
        QTest::qWait(10);
    if (widget->layout())
        widget->layout()->activate();
    settle();
}

QImage renderAndSave(QWidget* widget, const QString& name)
{
    settleDrawing(widget);
    const qreal scale = 2;
    QImage image(widget->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        widget->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    const QString dir = qEnvironmentVariable("KELVARO_RENDER_DIR");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    return image;
}
