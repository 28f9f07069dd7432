/*
 * Records on a coroutine's promise what it is waiting for, so the scheduler's tick can test that
 * wait; nothing here resumes a coroutine. A Routine owns its frame until Release hands the handle
 * on. An error that escapes a routine's body is logged and ends that routine, while a parent
 * awaiting it still continues.
 */
#include "engine/core/Routine.h"

#include <exception>

#include <spdlog/spdlog.h>

#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the rest of the game goes on, as a player would expect.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    spdlog::error("routine stopped by an error: {}", e.what());
  } catch (...) {
    spdlog::error("routine stopped by an unknown error");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle awaiting) noexcept {
  // Release empties this Routine, so its destructor leaves the frame alone; the scheduler destroys
  // the child when it ends.
  Handle child = Release();
  child.promise().parent = awaiting;
  awaiting.promise().wait = WaitKind::Child;
  awaiting.promise().child = child;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = Routine::WaitKind::ScaledUntil;
  h.promise().until = Time::time() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = Routine::WaitKind::RealUntil;
  h.promise().until = Time::realtimeSinceStartup() + seconds;
}

}  // namespace engine
