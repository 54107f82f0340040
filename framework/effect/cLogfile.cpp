/*
 * Keeps the logger in a static holder, built at first use, whose destructor closes it at program
 * end.
 */
#include "cLogfile.h"

namespace
{
    struct Holder
    {
        ~Holder() { close(); }

        void close()
        {
            const juce::SpinLock::ScopedLockType sl (lock);

            if (logger != nullptr)
            {
                // JUCE keeps a plain pointer, so it is detached before the logger is deleted.
                juce::Logger::setCurrentLogger (nullptr);
                logger.reset();
            }
        }

        juce::SpinLock lock;
        std::unique_ptr<juce::Logger> logger;
    };

    Holder& holder()
    {
        static Holder instance;
        return instance;
    }
}

void cLogfile::open (std::unique_ptr<juce::Logger> logger)
{
    // Must come before the lock below: close takes the same spin lock, which is not re-entrant.
    close();
    auto& h = holder();
    const juce::SpinLock::ScopedLockType sl (h.lock);
    h.logger = std::move (logger);
    juce::Logger::setCurrentLogger (h.logger.get());
}

void cLogfile::close()
{
    holder().close();
}

bool cLogfile::isOpen()
{
    auto& h = holder();
    const juce::SpinLock::ScopedLockType sl (h.lock);
    return h.logger != nullptr;
}
