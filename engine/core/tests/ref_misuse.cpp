// Compiled by ctest, never linked: handles convert to a base-class handle,
// and converting one to a derived-class handle without RefCast must not
// compile. With REF_MISUSE unset the file compiles; each REF_MISUSE case
// must fail on the line its #line names (the test checks the line).
#include "engine/core/object.h"

namespace {

struct Base : engine::Object {};
struct Derived : Base {};

void TakesDerived(engine::Ref<Derived>) {}

[[maybe_unused]] void Uses(Derived& d) {
  engine::Ref<Derived> derived(d);
  engine::Ref<Base> base = derived;  // up: fine
  engine::Ref<Derived> checked = engine::RefCast<Derived>(base);
  (void)checked;
#if REF_MISUSE == 1
#line 9001
  engine::Ref<Derived> down = base;
#elif REF_MISUSE == 2
#line 9002
  TakesDerived(base);
#elif REF_MISUSE == 3
#line 9003
  derived = base;
#endif
}

}  // namespace
