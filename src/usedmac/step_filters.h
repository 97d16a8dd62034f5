#pragma once

#include "usedmac/used_step.h"

class UsedMacModel;

// The application event filters of the keyboard and trackpad steps. The views implement it: the
// filters watch widget events, and their handlers record into the model (held weakly).
class StepFilters {
public:
    virtual ~StepFilters() = default;
    // Installs the step's filter; the token names it for remove.
    virtual int install(UsedStep step, UsedMacModel* model) = 0;
    virtual void remove(int token) = 0;
};
