// Compiled by ctest, never linked: a routine awaits the engine's waits and
// other routines; awaiting anything else must not compile. With
// ROUTINE_MISUSE unset the file compiles; with it set it must fail on the
// line its #line names.
#include <coroutine>

#include "engine/routine/routine.h"

namespace {

[[maybe_unused]] engine::Routine Child() { co_await engine::NextFrame(); }

[[maybe_unused]] engine::Routine Uses() {
  co_await engine::Seconds(1);
  co_await engine::Until([] { return true; });
  engine::Routine child = Child();
  co_await child;
  co_await Child();
#if ROUTINE_MISUSE
#line 9001
  co_await std::suspend_always{};
#endif
}

}  // namespace
