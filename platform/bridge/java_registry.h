#pragma once
// The Java side of the app as native code reaches it: classes found by name,
// static methods that return objects, and instance methods called with text,
// int, 64-bit int and object arguments, with or without an int result.
//
// Every implementation records the calls it receives, in order, so tests and
// logs can see exactly what was sent.
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// A reference to a Java object; the null object has handle 0.
struct JavaObject {
  uint64_t handle = 0;
  std::string class_name;
  explicit operator bool() const { return handle != 0; }
  bool operator==(const JavaObject& o) const { return handle == o.handle; }
};

using JavaValue = std::variant<std::monostate, std::string, int32_t, int64_t, JavaObject>;
// Texts as they are, numbers in decimal (64-bit ones with an "L"), objects
// as "<class>" (the activity as "activity"), nothing as "null".
std::string JavaValueText(const JavaValue& value);

struct JavaClass {
  std::string name;
};

// One recorded call.
struct JavaCall {
  std::string class_name;
  std::string method;
  std::vector<JavaValue> args;
  bool is_static = false;
  // "com.tarnwick.HostInitializer.CurrentLoadedScene(activity, StartupScene, -2, -2)".
  std::string ToString() const;
};

class JavaClassRegistry {
 public:
  virtual ~JavaClassRegistry() = default;
  // The platform's current activity.
  virtual JavaObject CurrentActivity() = 0;
  // A handle of the named class, or none when the class is not there.
  virtual std::optional<JavaClass> FindClass(const std::string& name) = 0;
  // A static method that returns an object; the null object when it fails.
  virtual JavaObject CallStaticObject(const JavaClass& cls, const std::string& method,
                                      const std::vector<JavaValue>& args) = 0;
  // An instance method without a result.
  virtual void CallVoid(const JavaObject& target, const std::string& method,
                        const std::vector<JavaValue>& args) = 0;
  // An instance method with an int result; 0 when it fails.
  virtual int32_t CallInt(const JavaObject& target, const std::string& method,
                          const std::vector<JavaValue>& args) = 0;

  std::vector<JavaCall> calls() const;
  std::vector<std::string> CallTexts() const;
  void ClearCalls();

 protected:
  void Record(JavaCall call);
  static constexpr uint64_t kActivityHandle = 1;
  static JavaObject Activity() { return {kActivityHandle, "activity"}; }

 private:
  mutable std::mutex calls_mu_;
  std::vector<JavaCall> calls_;
};

// A registry for tests that knows no class in particular: every class is
// there unless removed, every static method returns a fresh object of its
// class unless told to return null, and int methods answer what they were
// told (0 by default).
class RecordingJavaRegistry : public JavaClassRegistry {
 public:
  JavaObject CurrentActivity() override { return Activity(); }
  std::optional<JavaClass> FindClass(const std::string& name) override;
  JavaObject CallStaticObject(const JavaClass& cls, const std::string& method,
                              const std::vector<JavaValue>& args) override;
  void CallVoid(const JavaObject& target, const std::string& method,
                const std::vector<JavaValue>& args) override;
  int32_t CallInt(const JavaObject& target, const std::string& method,
                  const std::vector<JavaValue>& args) override;

  void RemoveClass(const std::string& name);
  void SetStaticReturnsNull(const std::string& class_name, bool returns_null = true);
  void SetIntResult(const std::string& method, int32_t result);

 private:
  std::mutex mu_;
  std::set<std::string> removed_;
  std::set<std::string> null_statics_;
  std::vector<std::pair<std::string, int32_t>> int_results_;
  uint64_t last_handle_ = kActivityHandle;
};

}  // namespace platform
