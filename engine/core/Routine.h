#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

// A timed routine: a coroutine that a component starts and the frame loop resumes.
//   Routine Blink(...) { co_await WaitSeconds(0.5f); ...; co_await NextFrame{}; }
// A routine may await another routine; the inner one runs to its end first.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, NextFrame, ScaledUntil, RealUntil, Predicate, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    Handle child;   // the routine this one awaits
    Handle parent;  // set on a child: who to continue when it ends

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Waits in scaled game time: stops while the time scale is 0.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return seconds <= 0; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits in real time, whatever the time scale.
struct WaitRealSeconds {
  double seconds;
  bool await_ready() const noexcept { return seconds <= 0; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::WaitKind::NextFrame; }
  void await_resume() const noexcept {}
};

// Resumes on the first frame the predicate holds.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = Routine::WaitKind::Predicate;
    h.promise().predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
