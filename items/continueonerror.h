#pragma once

#include "items/databaseerror.h"

#include <utility>

namespace rescalo
{

// The item action's continue-on-error mode: a step that fails with a DatabaseError is
// abandoned there, the pending error is set, and the caller goes on with its next step.
// Only whether some step failed is kept, never which one or why.
class ContinueOnError
{
  public:
    // Runs one step; true when it ran to its end.
    template <typename Step> bool run(Step&& step)
    {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const DatabaseError&) {
            pendingError_ = true;
            return false;
        }
    }

    bool pendingError() const { return pendingError_; }

  private:
    bool pendingError_ = false;
};

} // namespace rescalo
