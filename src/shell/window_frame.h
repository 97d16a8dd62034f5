#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

// Where a window must go to stay reachable after the displays changed: shrunk to the visible area
// of the screen it overlaps (else the main screen, else the first one) and centred there when too
// little of it would show. Nothing when it can stay as it is or there is no screen.
// Coordinates grow downwards, as Qt's do.
std::optional<QRectF> onScreenFrame(const QRectF& frame, const QList<QRectF>& visibleFrames,
                                    std::optional<qsizetype> mainScreen);

// The main window's least size: the content's least size below the menu bar, but no more than the
// screen's visible area less the window frame (`visible`); in a window that small the content scrolls.
QSize leastWindowSize(const QSize& content, int menuBarHeight, const QSize& visible);

// A rectangle as the log writes it: {{x, y}, {width, height}}, each number in its shortest form.
QString rectText(const QRectF& rect);
