/*
 * Turns a type's runtime name into readable form and cuts it after the last outer "::", for the
 * singleton's log lines and holder names.
 */
#include "toys/tactile/base/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace toys {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler mallocs its result, so it is released with std::free.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // The last name at the outer level (template arguments keep theirs).
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace toys
