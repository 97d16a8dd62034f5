#pragma once

// A yes-or-no fact that may not have been reported.
enum class TriState { yes, no, unknown };
