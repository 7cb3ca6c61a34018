#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{
// A multicast event. Subscribing and unsubscribing replace the handler list as a whole, and a
// raise calls the handlers that were subscribed when it began, in subscription order. A handler
// may raise the same event again (the nested raise makes its own full pass first) and may
// unsubscribe itself or others; those changes show from the next raise on.
template <typename... Args>
class Event
{
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Subscribe(Handler handler)
    {
        auto next = std::make_shared<List>(m_handlers ? *m_handlers : List{});
        Token token = ++m_lastToken;
        next->emplace_back(token, std::move(handler));
        m_handlers = std::move(next);
        return token;
    }

    void Unsubscribe(Token token)
    {
        if (!m_handlers) return;
        auto next = std::make_shared<List>();
        for (auto& entry : *m_handlers)
            if (entry.first != token) next->push_back(entry);
        m_handlers = next->empty() ? nullptr : std::move(next);
    }

    // Does nothing when nobody listens.
    void Raise(Args... args) const
    {
        std::shared_ptr<const List> snapshot = m_handlers;
        if (!snapshot) return;
        for (auto& entry : *snapshot) entry.second(args...);
    }

    bool HasSubscribers() const { return m_handlers && !m_handlers->empty(); }
    size_t SubscriberCount() const { return m_handlers ? m_handlers->size() : 0; }
    void Clear() { m_handlers = nullptr; }

private:
    using List = std::vector<std::pair<Token, Handler>>;
    std::shared_ptr<const List> m_handlers;
    Token m_lastToken = 0;
};

// Keeps one subscription and ends it when destroyed or reset: the RAII form for members.
class Subscription
{
public:
    Subscription() = default;
    template <typename... Args>
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
    {
        auto token = event.Subscribe(std::move(handler));
        m_unsubscribe = [&event, token] { event.Unsubscribe(token); };
    }
    Subscription(Subscription&& other) noexcept : m_unsubscribe(std::exchange(other.m_unsubscribe, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_unsubscribe = std::exchange(other.m_unsubscribe, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset()
    {
        if (m_unsubscribe) m_unsubscribe();
        m_unsubscribe = nullptr;
    }
    explicit operator bool() const { return bool(m_unsubscribe); }

private:
    std::function<void()> m_unsubscribe;
};
} // namespace engine
