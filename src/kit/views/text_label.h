#pragma once

#include "kit/tone.h"

#include <QFont>
#include <QWidget>

#include <array>

class Motion;

// How a TextLabel draws its text; sizes are logical pixels.
struct TextStyle {
    qreal size = 13;
    QFont::Weight weight = QFont::Normal;
    Tone tone = Tone::primaryText();
    qreal kerning = 0;  // extra space between characters, in points
    bool wrap = false;  // false: one line
    qreal minScale = 1; // one line: how far it may shrink before it is cut
    Qt::Alignment align = Qt::AlignLeft;
    bool rolling = false;                     // one line: digits roll when the text changes
    Qt::TextElideMode elide = Qt::ElideRight; // one line: where a cut text loses its characters
    int maxLines = 0;       // wrapping: at most this many lines, the last cut with "…"; 0 for any
    bool monospace = false; // the desktop's fixed-width font instead of the kit's
    bool strikeOut = false;
};

// The kit's text: always plain (markup in outside text is shown as written), in the kit's font,
// coloured by a tone resolved when it paints. One line (shrinking to a minimum scale, then cut with
// an ellipsis) or wrapping onto as many lines as it needs. A one-line figure can roll its digits
// when it changes.
class TextLabel : public QWidget {
    Q_OBJECT
public:
    using Style = TextStyle;

    explicit TextLabel(const QString& text = {}, const Style& style = {}, QWidget* parent = nullptr);
    TextLabel(const QString& text, qreal size, QFont::Weight weight, const Tone& tone,
              QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    const Style& style() const { return style_; }
    void setText(const QString& text);
    void setTone(const Tone& tone);
    void setStyle(const Style& style);
    QFont textFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return style_.wrap; }
    int heightForWidth(int width) const override;
    // One line: the text does not fit its room even shrunk as far as the style allows, so it is
    // drawn cut.
    bool isCut() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    void forgetSizes();
    QString shownText() const;
    qreal naturalWidth() const;
    // The font one line is drawn in to fit `width` (shrunk as far as the style allows), and the
    // text's width in it.
    QFont oneLineFont(qreal width, qreal& textWidth) const;
    void paintOneLine(QPainter& p, const QRectF& area);
    void paintRolling(QPainter& p, const QRectF& area, const QFont& font);
    void paintWrapped(QPainter& p, const QRectF& area);

    QString text_;
    QString previous_; // the text rolling out
    Style style_;
    Motion* roll_ = nullptr;
    // Measured for the current text, style, font and margins; layouts ask for the same widths
    // many times over. Forgotten whenever one of those changes.
    struct Measured {
        qreal natural = -1; // one line: the text's width
        QSize hint, minimum;
        std::array<QPoint, 8> heights; // (width, height), the first `known` of them
        size_t known = 0, next = 0;
    };
    mutable Measured measured_;
};
