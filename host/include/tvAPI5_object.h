// A thin C++ handle over tvAPI5's C entry: an automation object called by dispatch number with arguments
// by value. Header only, so callers link nothing but the C entry.
#pragma once

#include "tvAPI5.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tv5 {

// One argument or result: integer, double, Boolean, string or object.
class Value {
 public:
  Value() : v_{kTvEmpty, 0, 0, nullptr} {}
  Value(int i) : v_{kTvInteger, i, 0, nullptr} {}
  Value(double d) : v_{kTvDouble, 0, d, nullptr} {}
  Value(bool b) : v_{kTvBoolean, b ? 1 : 0, 0, nullptr} {}
  // The text must outlive the call it is passed to.
  Value(const char* s) : v_{kTvString, 0, 0, s} {}
  Value(const std::string& s) : v_{kTvString, 0, 0, s.c_str()} {}
  static Value Object(std::int32_t ref) {
    Value v;
    v.v_ = TvVariant{kTvObject, ref, 0, nullptr};
    return v;
  }
  explicit Value(const TvVariant& v) : v_(v) {}

  const TvVariant& raw() const { return v_; }
  std::int32_t type() const { return v_.type; }
  bool IsTrue() const { return (v_.type == kTvBoolean || v_.type == kTvInteger) && v_.intValue != 0; }
  std::int32_t ObjectRef() const { return v_.type == kTvObject ? v_.intValue : 0; }
  std::int32_t Int() const { return v_.intValue; }
  double Double() const { return v_.type == kTvInteger ? v_.intValue : v_.doubleValue; }
  std::string Text() const { return v_.type == kTvString && v_.text ? std::string(v_.text) : std::string(); }

 private:
  TvVariant v_;
};

// An automation object; a null one (reference 0) answers every call with "no object".
class Object {
 public:
  Object() = default;
  explicit Object(std::int32_t ref) : ref_(ref) {}
  static Object Application() { return Object(CreateTorvalObject()); }

  std::int32_t ref() const { return ref_; }
  explicit operator bool() const { return ref_ != 0; }
  Value AsArgument() const { return Value::Object(ref_); }

  // A method call; the result, or an empty value when refused.
  Value Call(std::int32_t member, std::initializer_list<Value> args = {}) const {
    return Invoke(member, kTvMethod, args);
  }
  // A method that returns an object.
  Object Get(std::int32_t member, std::initializer_list<Value> args = {}) const {
    return Object(Invoke(member, kTvMethod, args).ObjectRef());
  }
  Value Property(std::int32_t member) const { return Invoke(member, kTvPropertyGet, {}); }
  bool Put(std::int32_t member, const Value& v) const {
    TvVariant arg = v.raw();
    return ref_ != 0 && tvInvoke(ref_, member, kTvPropertyPut, &arg, 1, nullptr) == 1;
  }

 private:
  Value Invoke(std::int32_t member, std::int32_t kind, std::initializer_list<Value> args) const {
    TvVariant in[16];
    std::int32_t n = 0;
    for (const Value& a : args)
      if (n < 16) in[n++] = a.raw();
    TvVariant out{kTvEmpty, 0, 0, nullptr};
    if (ref_ == 0 || tvInvoke(ref_, member, kind, in, n, &out) != 1) return Value();
    return Value(out);
  }
  std::int32_t ref_ = 0;
};

}  // namespace tv5
