#include "engine/net/HttpClient.h"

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

void GlobalInitOnce()
{
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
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
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self)
    {
        static_cast<Transfer*>(self)->response.body.append(data, size * count);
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
        easy = curl_easy_init();
        if (!easy) return false;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request.timeout.count()));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(std::min<long long>(request.timeout.count(), 10000)));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
        if (request.sendOnce)
        {
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
            curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);

        if (request.method == "GET" && request.body.empty())
        {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        else
        {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }

        // Peers answer at once; waiting for "100 Continue" only adds a round trip.
        headerList = curl_slist_append(headerList, "Expect:");
        for (const auto& [name, value] : request.headers)
        {
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList = curl_slist_append(headerList, line.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return true;
    }

    void Finish(CURLcode result)
    {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (result != CURLE_OK)
        {
            response.status = 0;
            response.error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
        }
        else
        {
            response.status = status;
        }
    }
};

HttpClient::HttpClient() { GlobalInitOnce(); }

HttpClient::~HttpClient()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        if (m_multi) curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    }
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
    m_multi = curl_multi_init();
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
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void HttpClient::Run()
{
    auto* multi = static_cast<CURLM*>(m_multi);
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    auto complete = [this](std::unique_ptr<Transfer> transfer) {
        std::lock_guard lock(m_mutex);
        m_completions.emplace_back(std::move(transfer->onDone), std::move(transfer->response));
        --m_inFlight;
        m_idle.notify_all();
    };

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
            if (curl_multi_add_handle(multi, transfer->easy) != CURLM_OK)
            {
                transfer->response.error = "could not start the transfer";
                complete(std::move(transfer));
                continue;
            }
            CURL* easy = transfer->easy;
            active.emplace(easy, std::move(transfer));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            curl_multi_remove_handle(multi, easy);
            auto it = active.find(easy);
            if (it == active.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            active.erase(it);
            transfer->Finish(result);
            complete(std::move(transfer));
        }
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }

    for (auto& [easy, transfer] : active) curl_multi_remove_handle(multi, easy);
    active.clear();
    curl_multi_cleanup(multi);
}

size_t HttpClient::DispatchCompletions()
{
    std::deque<std::pair<Completion, Response>> ready;
    {
        std::lock_guard lock(m_mutex);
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
