/*
 * One process-wide flag; LightScope saves it, clears it, and restores it when destroyed.
 */
#include "foundation/ink.h"

namespace {

bool g_dark = false;

} // namespace

namespace Ink {

bool dark() { return g_dark; }
void setDark(bool dark) { g_dark = dark; }

LightScope::LightScope() : saved_(g_dark) { g_dark = false; }
LightScope::~LightScope() { g_dark = saved_; }

} // namespace Ink
