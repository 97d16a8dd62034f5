#pragma once

#include <QColor>
#include <QUrl>

#include <optional>

// Three-step severity carried by alerts, pills, notices, status rows and verdicts.
enum class Level { ok, warn, bad };

// The process-wide dark switch; read by every view when it draws, main thread only.
namespace Ink {

bool dark();
void setDark(bool dark);

// Forces the light palette for an export and restores the previous value when it ends.
class LightScope {
public:
    LightScope();
    ~LightScope();
    LightScope(const LightScope&) = delete;
    LightScope& operator=(const LightScope&) = delete;

private:
    bool saved_;
};

} // namespace Ink

struct Theme {
    bool dark = false;

    static Theme current() { return Theme{Ink::dark()}; }

    static QColor green();   // #0A8F3C
    static QColor green2();  // #34C759
    static QColor orange();  // #FF9F0A
    static QColor red();     // #D70015

    QColor color(Level level) const;   // foreground of a severity
    QColor pillBg(Level level) const;  // background behind a severity's text

    // Neutral roles.
    QColor primaryText() const;
    QColor secondaryText() const;
    QColor mutedText() const;
    QColor track() const;
    QColor divider() const;
};

// The maker's web site: a build setting.
const QUrl& makerSiteURL();
