#pragma once

// Three-step severity carried by alerts, pills, notices, status rows and verdicts.
enum class Level { ok, warn, bad };

// The process-wide dark switch, beside the language switch (Lang::en); read by every view when it
// draws, main thread only.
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
