/*
 * Holds the call log shared by the registries, its text form, and a registry that answers from
 * settings instead of modelling any class. The log has its own mutex, apart from the one guarding
 * the settings, and each is held only briefly, never both at once.
 */
#include "platform/bridge/java_registry.h"

#include <algorithm>

namespace platform {

// The suffix keeps the two integer widths apart in logs and expectations: an int32_t 2400 gives
// "2400", an int64_t gives "2400L". Texts are not quoted, so the text "null" looks the same as a
// null object.
std::string JavaValueText(const JavaValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(int64_t i) const { return std::to_string(i) + "L"; }
    std::string operator()(const JavaObject& o) const {
      if (!o) return "null";
      return o.class_name == "activity" ? "activity" : "<" + o.class_name + ">";
    }
  };
  return std::visit(Visitor{}, value);
}

std::string JavaCall::ToString() const {
  std::string s = class_name + "." + method + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    s += JavaValueText(args[i]);
  }
  return s + ")";
}

// Returns a copy, so the caller can walk it while other calls are being recorded.
std::vector<JavaCall> JavaClassRegistry::calls() const {
  std::lock_guard<std::mutex> l(calls_mu_);
  return calls_;
}

std::vector<std::string> JavaClassRegistry::CallTexts() const {
  std::vector<std::string> out;
  // Works on the copy from calls(), so the formatting runs without the lock.
  for (const auto& c : calls()) out.push_back(c.ToString());
  return out;
}

void JavaClassRegistry::ClearCalls() {
  std::lock_guard<std::mutex> l(calls_mu_);
  calls_.clear();
}

void JavaClassRegistry::Record(JavaCall call) {
  std::lock_guard<std::mutex> l(calls_mu_);
  calls_.push_back(std::move(call));
}

// --- RecordingJavaRegistry ------------------------------------------------------

std::optional<JavaClass> RecordingJavaRegistry::FindClass(const std::string& name) {
  std::lock_guard<std::mutex> l(mu_);
  if (removed_.count(name)) return std::nullopt;
  return JavaClass{name};
}

// The call is recorded even when the answer is set to be null.
JavaObject RecordingJavaRegistry::CallStaticObject(const JavaClass& cls, const std::string& method,
                                                   const std::vector<JavaValue>& args) {
  Record({cls.name, method, args, true});
  std::lock_guard<std::mutex> l(mu_);
  if (null_statics_.count(cls.name)) return {};
  // Counting starts from the activity's handle 1, so the first object gets 2 and none can equal
  // the null object or the activity.
  return {++last_handle_, cls.name};
}

void RecordingJavaRegistry::CallVoid(const JavaObject& target, const std::string& method,
                                     const std::vector<JavaValue>& args) {
  Record({target.class_name, method, args, false});
}

int32_t RecordingJavaRegistry::CallInt(const JavaObject& target, const std::string& method,
                                       const std::vector<JavaValue>& args) {
  Record({target.class_name, method, args, false});
  std::lock_guard<std::mutex> l(mu_);
  // Matches on the method name alone; the target's class and the arguments play no part.
  for (const auto& [m, result] : int_results_) {
    if (m == method) return result;
  }
  return 0;
}

void RecordingJavaRegistry::RemoveClass(const std::string& name) {
  std::lock_guard<std::mutex> l(mu_);
  removed_.insert(name);
}

void RecordingJavaRegistry::SetStaticReturnsNull(const std::string& class_name, bool returns_null) {
  std::lock_guard<std::mutex> l(mu_);
  if (returns_null) {
    null_statics_.insert(class_name);
  } else {
    null_statics_.erase(class_name);
  }
}

void RecordingJavaRegistry::SetIntResult(const std::string& method, int32_t result) {
  std::lock_guard<std::mutex> l(mu_);
  // Drops the earlier answer first, since CallInt() returns the first match and would otherwise
  // keep giving the old one.
  std::erase_if(int_results_, [&](const auto& p) { return p.first == method; });
  int_results_.emplace_back(method, result);
}

}  // namespace platform
