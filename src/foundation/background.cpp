#include "foundation/background.h"

QThreadPool* blockingPool()
{
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool; // left running at exit on purpose
        p->setMaxThreadCount(32);
        return p;
    }();
    return pool;
}
