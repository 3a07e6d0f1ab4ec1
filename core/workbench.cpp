// Workbench construction and the small services every subsystem uses through it.
#include "core/workbench.h"
#include <QTemporaryDir>

Workbench::Workbench(Services services)
    : modulePtr_(std::make_unique<Module>()),
      fmainPtr_(std::make_unique<FMain>()),
      m(*modulePtr_),
      f(*fmainPtr_),
      svc(services) {
    if (svc.timers) {
        for (size_t i = 1; i < timers.size(); ++i)
            timers[i] = svc.timers->create();
    }
}

Workbench::~Workbench() = default;

double Workbench::clockMs() const {
    return svc.clock ? double(svc.clock->msecs()) : 0.0;
}

void Workbench::yield() {
    if (!svc.yield)
        return;
    // Counted, so that a close that arrives in the events served here waits for the caller.
    ++f.Yields;
    struct Done {
        FMain& f;
        ~Done() { --f.Yields; }
    } done{f};
    svc.yield->yield();
}

void Workbench::stopTimers() {
    for (auto& t : timers)
        if (t)
            t->stop();
}
