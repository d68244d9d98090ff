#pragma once
// A point of a program: where a continuation goes on, or what a trap handler
// or the error handler runs.
//
// A point runs after the frames that made it are gone (a continuation is
// thrown to the bottom of the stack first; a handler runs at some later
// service point), so it may refer to nothing of theirs. The only way to make
// one is therefore a member function of the program bound to its object, with
// any arguments copied into the point:
//
//   continue_with(this, &Tutor::redraw_main_menu);
//   continue_with(this, &Tutor::run_section_pages, entry);  // entry by value
//   c.set_trap_handler(trap::up, {this, &Tutor::move_up});
//
// The program object outlives every point: it lives as long as the run.

#include <concepts>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace radioexamen::console {

class Point {
 public:
  Point() = default;

  // Parameters are taken by value (or const reference to the copy the point
  // holds), never by non-const reference: the point owns its arguments.
  template <class Program, class... Params, class... Args>
  requires(sizeof...(Params) == sizeof...(Args)) &&
      ((!std::is_reference_v<Params> || std::is_const_v<std::remove_reference_t<Params>>)&&...) &&
      (std::constructible_from<std::decay_t<Params>, Args&&> && ...)
          Point(Program* program, void (Program::*member)(Params...), Args&&... args)
      : call_([program, member,
               values = std::tuple<std::decay_t<Params>...>(std::forward<Args>(args)...)] {
          std::apply([&](const auto&... v) { (program->*member)(v...); }, values);
        }) {}

  explicit operator bool() const { return static_cast<bool>(call_); }
  void operator()() const { call_(); }

 private:
  std::function<void()> call_;
};

}  // namespace radioexamen::console
