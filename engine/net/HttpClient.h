#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::net
{
using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct Request
{
    std::string method = "GET";
    std::string url;
    HeaderList headers;
    std::string body;
    std::chrono::milliseconds timeout{30000};
    // For a request the service must not act on twice (records put on a stream): the transport
    // never sends it again by itself. libcurl resends a request whose reused connection died
    // before an answer began, though the service may already have acted on it; on a connection
    // of its own that is closed afterwards there is nothing to resend, and whether to send again
    // is left to the caller, who knows what the service confirmed.
    bool sendOnce = false;
};

struct Response
{
    long status = 0;        // 0 when no answer arrived
    HeaderList headers;     // names as the peer sent them
    std::string body;
    std::string error;      // transport failure (connection, TLS, timeout); empty when an answer arrived

    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
    // The first header of that name, compared without regard to case; empty when absent.
    std::string Header(const std::string& name) const;
};

// HTTP(S) on one worker thread. Requests run concurrently there; each completion waits in a
// queue until the owning thread (the main thread, once per frame) calls DispatchCompletions,
// so callers never see another thread. TLS peers are always verified, against the system's
// authorities or the authority file set here.
class HttpClient
{
public:
    using Completion = std::function<void(const Response&)>;

    HttpClient();
    ~HttpClient(); // abandons transfers still running; their completions never run
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client the game's services use.
    static HttpClient& Shared();

    // Verify peers against this PEM file instead of the system's store (empty: the system's).
    // Applies to requests sent afterwards.
    void SetCertificateAuthorityFile(const std::filesystem::path& file);

    void Send(Request request, Completion onDone);

    // Runs every completion that has arrived, in arrival order, on the calling thread.
    // Returns how many ran.
    size_t DispatchCompletions();

    // Waits until no request is still in flight (their completions may still wait for
    // DispatchCompletions). False if the time ran out first.
    bool WaitIdle(std::chrono::milliseconds timeout);

    // Waits and dispatches until nothing is in flight and nothing waits, so follow-up
    // requests sent from completions are carried through too. False if the time ran out.
    bool RunUntilIdle(std::chrono::milliseconds timeout);

    size_t InFlight() const;

private:
    struct Transfer;
    void Run();
    void StartWorker();

    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    std::condition_variable m_wake; // new requests or the stop, for a transfer thread without libcurl
    std::deque<std::unique_ptr<Transfer>> m_pending;                  // sent, not yet started
    std::deque<std::pair<Completion, Response>> m_completions;        // finished, not yet dispatched
    size_t m_inFlight = 0;
    bool m_stop = false;
    std::string m_caFile;
    void* m_multi = nullptr; // CURLM*
    std::thread m_worker;
};
} // namespace engine::net
