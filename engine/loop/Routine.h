#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine
{
// A stepped routine on C++20 coroutines. Write it as a function returning Routine and start it
// with Component::StartRoutine; the component owns it. Inside, wait with
//   co_await NextFrame{};            // resume next frame
//   co_await WaitSeconds{1.0f};      // game time (scaled)
//   co_await WaitRealSeconds{0.7f};  // real time (unscaled)
//   co_await WaitUntil{[&] { return done; }};
//   co_await OtherRoutine();         // run another routine to its end
class Routine
{
public:
    enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

    struct promise_type
    {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0.0;
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child; // a routine this one is awaiting
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        // A routine stopped while it awaits another takes the one it awaits with it.
        ~promise_type()
        {
            if (child) child.destroy();
        }
        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool Valid() const { return bool(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine from another routine runs it to its end first.
    bool await_ready() const noexcept { return !m_handle; }
    bool await_suspend(Handle parent);
    void await_resume() {}

    // Resumes the innermost awaited routine if its wait is over; true when the whole chain has
    // finished. Exceptions thrown by the routine are rethrown here.
    static bool Step(Handle root);

private:
    void Destroy()
    {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = Routine::WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

struct WaitSeconds
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil
{
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h)
    {
        h.promise().wait = Routine::WaitKind::Until;
        h.promise().condition = condition;
    }
    void await_resume() const noexcept {}
};

// Identifies a started routine so it can be stopped.
struct RoutineHandle
{
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};
} // namespace engine
