#pragma once
#include <memory>
#include <utility>

namespace engine::net
{
// Ties request completions to the life of their owner: a completion wrapped here is skipped
// once the owner (which holds the guard as a member) is gone, so a service torn down while a
// request is in flight is never called back.
class LifeGuard
{
public:
    LifeGuard() = default;
    LifeGuard(const LifeGuard&) = delete;
    LifeGuard& operator=(const LifeGuard&) = delete;

    template <typename F> auto Wrap(F onDone) const
    {
        return [alive = std::weak_ptr<int>(m_token), onDone = std::move(onDone)](auto&&... args) mutable {
            if (!alive.expired()) onDone(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};
} // namespace engine::net
