#include "engine/net/HttpClient.h"

#include "engine/device/LoadedLibrary.h"
#include "engine/device/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace engine::net
{
namespace
{
bool EqualsIgnoreCase(const std::string& a, const std::string& b)
{
    // The size check comes first because this form of std::equal reads as many characters from b
    // as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// libcurl and all it stands on (TLS, name lookup, compression, authentication) is loaded the
// first time a request goes out, on the transfer thread: start-up never waits for it and a run
// that sends nothing never maps it.
struct CurlLibrary
{
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    std::string error; // why it cannot be used; empty when it can
};

const CurlLibrary& Curl()
{
    static const CurlLibrary library = [] {
        CurlLibrary l;
        LoadedLibrary library("libcurl.so.4");
        auto bind = [&library](auto*& function, const char* name) { library.Bind(function, name); };
        bind(l.globalInit, "curl_global_init");
        bind(l.easyInit, "curl_easy_init");
        bind(l.easyCleanup, "curl_easy_cleanup");
        bind(l.easySetopt, "curl_easy_setopt");
        bind(l.easyGetinfo, "curl_easy_getinfo");
        bind(l.easyStrerror, "curl_easy_strerror");
        bind(l.slistAppend, "curl_slist_append");
        bind(l.slistFreeAll, "curl_slist_free_all");
        bind(l.multiInit, "curl_multi_init");
        bind(l.multiCleanup, "curl_multi_cleanup");
        bind(l.multiAddHandle, "curl_multi_add_handle");
        bind(l.multiRemoveHandle, "curl_multi_remove_handle");
        bind(l.multiPerform, "curl_multi_perform");
        bind(l.multiInfoRead, "curl_multi_info_read");
        bind(l.multiPoll, "curl_multi_poll");
        bind(l.multiWakeup, "curl_multi_wakeup");
        l.error = library.Error();
        if (l.error.empty() && l.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) l.error = "curl_global_init failed";
        return l;
    }();
    return library;
}
} // namespace

std::string Response::Header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return "";
}

struct HttpClient::Transfer
{
    Request request;
    Completion onDone;
    Response response;
    std::string caFile;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        if (easy) Curl().easyCleanup(easy);
        if (headerList) Curl().slistFreeAll(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self)
    {
        static_cast<Transfer*>(self)->response.body.append(data, size * count);
        // Called once per chunk, so the body grows by appending. Returning anything but the full
        // byte count would make libcurl abort the transfer.
        return size * count;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self)
    {
        auto* transfer = static_cast<Transfer*>(self);
        std::string line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0)
        {
            // A new status line (after a 100 Continue, say): only the final answer's headers count.
            transfer->response.headers.clear();
        }
        else if (size_t colon = line.find(':'); colon != std::string::npos)
        {
            transfer->response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return size * count;
    }

    bool Prepare()
    {
        easy = Curl().easyInit();
        if (!easy) return false;
        Curl().easySetopt(easy, CURLOPT_URL, request.url.c_str());
        Curl().easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        Curl().easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        Curl().easySetopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        Curl().easySetopt(easy, CURLOPT_TIMEOUT_MS, long(request.timeout.count()));
        Curl().easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(std::min<long long>(request.timeout.count(), 10000)));
        Curl().easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        Curl().easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty()) Curl().easySetopt(easy, CURLOPT_CAINFO, caFile.c_str());
        if (request.sendOnce)
        {
            Curl().easySetopt(easy, CURLOPT_FRESH_CONNECT, 1L);
            Curl().easySetopt(easy, CURLOPT_FORBID_REUSE, 1L);
        }
        Curl().easySetopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        Curl().easySetopt(easy, CURLOPT_WRITEDATA, this);
        Curl().easySetopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        Curl().easySetopt(easy, CURLOPT_HEADERDATA, this);
        Curl().easySetopt(easy, CURLOPT_PRIVATE, this);

        if (request.method == "GET" && request.body.empty())
        {
            Curl().easySetopt(easy, CURLOPT_HTTPGET, 1L);
        }
        else
        {
            Curl().easySetopt(easy, CURLOPT_POST, 1L);
            Curl().easySetopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            Curl().easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            if (request.method != "POST") Curl().easySetopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }

        // Peers answer at once; waiting for "100 Continue" only adds a round trip.
        headerList = Curl().slistAppend(headerList, "Expect:");
        for (const auto& [name, value] : request.headers)
        {
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList = Curl().slistAppend(headerList, line.c_str());
        }
        Curl().easySetopt(easy, CURLOPT_HTTPHEADER, headerList);
        return true;
    }

    void Finish(CURLcode result)
    {
        long status = 0;
        Curl().easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (result != CURLE_OK)
        {
            response.status = 0;
            response.error = errorBuffer[0] ? std::string(errorBuffer) : std::string(Curl().easyStrerror(result));
        }
        else
        {
            response.status = status;
        }
    }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        if (m_multi) Curl().multiWakeup(static_cast<CURLM*>(m_multi));
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

HttpClient& HttpClient::Shared()
{
    static HttpClient client;
    return client;
}

void HttpClient::SetCertificateAuthorityFile(const std::filesystem::path& file)
{
    std::lock_guard lock(m_mutex);
    m_caFile = file.string();
}

void HttpClient::StartWorker()
{
    // Called with m_mutex held.
    if (m_worker.joinable()) return;
    m_worker = std::thread([this] { Run(); });
}

void HttpClient::Send(Request request, Completion onDone)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->onDone = std::move(onDone);
    std::lock_guard lock(m_mutex);
    transfer->caFile = m_caFile;
    StartWorker();
    m_pending.push_back(std::move(transfer));
    ++m_inFlight;
    // Until the transfer thread has its handle it has not begun waiting, and takes this at once.
    if (m_multi) Curl().multiWakeup(static_cast<CURLM*>(m_multi));
    m_wake.notify_all();
}

void HttpClient::Run()
{
    auto complete = [this](std::unique_ptr<Transfer> transfer) {
        std::lock_guard lock(m_mutex);
        m_completions.emplace_back(std::move(transfer->onDone), std::move(transfer->response));
        --m_inFlight;
        m_idle.notify_all();
    };
    const CurlLibrary& curl = Curl();
    CURLM* multi = curl.error.empty() ? curl.multiInit() : nullptr;
    if (!multi)
    {
        // Without the library every request fails with the reason, as one without a network does.
        const std::string error = "the network library cannot be used: " + (curl.error.empty() ? "no transfer handle" : curl.error);
        Log::Error("HttpClient: " + error);
        std::unique_lock lock(m_mutex);
        while (!m_stop)
        {
            std::deque<std::unique_ptr<Transfer>> incoming;
            incoming.swap(m_pending);
            lock.unlock();
            for (auto& transfer : incoming)
            {
                transfer->response.error = error;
                complete(std::move(transfer));
            }
            lock.lock();
            m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
        }
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_multi = multi;
    }
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    for (;;)
    {
        std::deque<std::unique_ptr<Transfer>> incoming;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) break;
            incoming.swap(m_pending);
        }
        for (auto& transfer : incoming)
        {
            if (!transfer->Prepare())
            {
                transfer->response.error = "could not create a transfer";
                complete(std::move(transfer));
                continue;
            }
            if (Curl().multiAddHandle(multi, transfer->easy) != CURLM_OK)
            {
                transfer->response.error = "could not start the transfer";
                complete(std::move(transfer));
                continue;
            }
            CURL* easy = transfer->easy;
            active.emplace(easy, std::move(transfer));
        }

        int running = 0;
        Curl().multiPerform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = Curl().multiInfoRead(multi, &queued))
        {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            Curl().multiRemoveHandle(multi, easy);
            auto it = active.find(easy);
            if (it == active.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            active.erase(it);
            transfer->Finish(result);
            complete(std::move(transfer));
        }
        Curl().multiPoll(multi, nullptr, 0, 200, nullptr);
    }

    for (auto& [easy, transfer] : active) Curl().multiRemoveHandle(multi, easy);
    active.clear();
    Curl().multiCleanup(multi);
}

size_t HttpClient::DispatchCompletions()
{
    std::deque<std::pair<Completion, Response>> ready;
    {
        std::lock_guard lock(m_mutex);
        // Callbacks run outside the lock, so they may call Send. Anything finishing meanwhile
        // waits for the next call.
        ready.swap(m_completions);
    }
    for (auto& [onDone, response] : ready)
    {
        if (!onDone) continue;
        try
        {
            onDone(response);
        }
        catch (const std::exception& e)
        {
            // A failing completion aborts only itself; the others still run.
            engine::Log::Error(std::string("http: a request's completion failed: ") + e.what());
        }
    }
    return ready.size();
}

bool HttpClient::WaitIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return m_inFlight == 0; });
}

bool HttpClient::RunUntilIdle(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0 || !WaitIdle(left)) return false;
        // A callback may have sent a new request, so only a round that dispatched nothing can end
        // the wait. The check is repeated under the lock because another thread may have sent
        // something since WaitIdle.
        if (DispatchCompletions() == 0)
        {
            std::lock_guard lock(m_mutex);
            if (m_inFlight == 0 && m_completions.empty()) return true;
        }
    }
}

size_t HttpClient::InFlight() const
{
    std::lock_guard lock(m_mutex);
    return m_inFlight;
}
} // namespace engine::net
