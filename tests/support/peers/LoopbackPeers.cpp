/*
 * Runs the Node.js peer script as a child process and gives tests its addresses, settings and
 * control calls. The constructor starts the child with pipes on its standard input and output,
 * then waits for one ready line of JSON that names the certificate file and the service addresses.
 * Later traffic goes over HTTP: the public control methods all pass through Control. The input
 * pipe stays open for the life of the object, because closing it is the signal to exit.
 */
#include "tests/support/peers/LoopbackPeers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

// Passed to posix_spawnp so that the child inherits this process's environment.
extern char** environ;

namespace testing_support
{
namespace
{
const std::filesystem::path SOURCE_DIR = DARTLINE_SOURCE_DIR;

// Returns the text after the "PEERS_READY " prefix. Bytes are gathered until a full line is there,
// since a read may end mid-line or bring several lines; other lines are discarded.
std::string ReadReadyLine(int fd, std::chrono::seconds timeout)
{
    std::string buffer;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        size_t newline = buffer.find('\n');
        if (newline != std::string::npos)
        {
            std::string line = buffer.substr(0, newline);
            // The prefix is 12 characters long, so substr(12) starts at the JSON.
            if (line.rfind("PEERS_READY ", 0) == 0) return line.substr(12);
            buffer.erase(0, newline + 1);
            continue;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw std::runtime_error("loopback peers: no ready line in time");
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted wait goes round again, and the deadline check above decides
        // whether to give up.
        if (poll(&p, 1, int(left.count())) <= 0) continue;
        char chunk[4096];
        ssize_t n = read(fd, chunk, sizeof(chunk));
        if (n <= 0) throw std::runtime_error("loopback peers exited before they were ready (see stderr)");
        buffer.append(chunk, size_t(n));
    }
}
bool NodeOnPath()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    // The test is <= so that an empty last entry is seen: for "/bin:" the second pass starts at 5,
    // the length, and yields "". An empty entry means the current folder, hence the "." below.
    while (start <= dirs.size())
    {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        if (access((dir + "/node").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}
} // namespace

LoopbackPeers& LoopbackPeers::Shared()
{
    // Built on the first call and destroyed at program exit. If the constructor throws, the next
    // call tries again.
    static LoopbackPeers peers;
    return peers;
}

LoopbackPeers::LoopbackPeers()
{
    // Returning normally leaves an instance with a reason and no child; the destructor then finds
    // nothing to stop or remove.
    if (!NodeOnPath())
    {
        m_unavailable = "the loopback peers need Node.js (node is not on PATH); install it with scripts/setup";
        return;
    }
    std::filesystem::path script = SOURCE_DIR / "tests/support/peers/peers.js";
    std::filesystem::path modules = SOURCE_DIR / "tools/peers/node_modules";
    if (!std::filesystem::exists(modules / "kinesalite"))
        throw std::runtime_error("loopback peers: " + (modules / "kinesalite").string() +
                                 " is missing; run scripts/setup (it installs tools/peers)");

    char pattern[] = "/tmp/dartline-peers-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("loopback peers: cannot make a temporary folder");
    m_dir = pattern;

    int in[2], out[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child inherited in[1],
    // it would hold its own input open and never see it end. The copies made by adddup2 on 0 and 1
    // do not carry the flag.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("loopback peers: pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);

    std::vector<std::string> args = {"node",           script.string(),
                                     "--dir",          m_dir.string(),
                                     "--modules",      modules.string(),
                                     "--stream",       STREAM,
                                     "--shards",       "2",
                                     "--region",       REGION,
                                     "--pool-id",      POOL_ID,
                                     "--ga-key",       GA_KEY,
                                     "--ga-secret",    GA_SECRET,
                                     "--app-id",       APP_ID,
                                     "--app-token",    APP_TOKEN,
                                     "--suspend-path", SUSPEND_PATH};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change or go away before the
    // spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, "node", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. With out[1] still open here, the read in ReadReadyLine
    // would not see end of file when the child exits.
    close(in[0]);
    close(out[1]);
    if (spawned != 0)
    {
        close(in[1]);
        close(out[0]);
        throw std::runtime_error("loopback peers: cannot run node (install nodejs; scripts/setup does)");
    }
    m_pid = pid;
    m_stdin = in[1];

    nlohmann::json ready;
    try
    {
        ready = nlohmann::json::parse(ReadReadyLine(out[0], std::chrono::seconds(60)));
    }
    catch (...)
    {
        close(out[0]);
        throw;
    }
    close(out[0]);
    // at() throws when a key is missing, so an incomplete ready line fails here and not later as
    // an empty address.
    m_ca = ready.at("ca").get<std::string>();
    m_identity = ready.at("identity");
    m_stream = ready.at("stream");
    m_ga = ready.at("ga");
    m_appEvents = ready.at("appEvents");
    m_suspend = ready.at("suspend");
    m_control = ready.at("control");
}

LoopbackPeers::~LoopbackPeers()
{
    // Closing its input tells the peer process to exit; the signal is for one that hangs.
    if (m_stdin >= 0) close(m_stdin);
    if (m_pid > 0)
    {
        int status = 0;
        // Allows about one second, 50 waits of 20 ms, for a normal exit.
        for (int i = 0; i < 50 && waitpid(m_pid, &status, WNOHANG) == 0; ++i) usleep(20000);
        // Zero means still running. If the loop has already collected the child, this call returns
        // -1 and no signal is sent.
        if (waitpid(m_pid, &status, WNOHANG) == 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, &status, 0);
        }
    }
    // The error code form does not throw on a failed removal, which matters in a destructor.
    std::error_code ignored;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
}

// Makes the callback-based client synchronous: the callback copies the response into answer, and
// RunUntilIdle runs the request for up to 30 seconds. A timeout, a failed response or a body that
// is not JSON ends in an exception.
nlohmann::json LoopbackPeers::Control(const std::string& method, const std::string& path, const std::string& body)
{
    if (!Available()) throw std::runtime_error(m_unavailable);
    engine::net::Request request;
    request.method = method;
    request.url = m_control + path;
    request.body = body;
    if (!body.empty()) request.headers.emplace_back("Content-Type", "application/json");
    engine::net::Response answer;
    m_http.Send(request, [&](const engine::net::Response& r) { answer = r; });
    if (!m_http.RunUntilIdle(std::chrono::seconds(30))) throw std::runtime_error("loopback peers: control timed out");
    if (!answer.Ok())
        throw std::runtime_error("loopback peers: control " + path + " failed: " + std::to_string(answer.status) + " " +
                                 answer.error + " " + answer.body);
    return nlohmann::json::parse(answer.body);
}

nlohmann::json LoopbackPeers::SettingsJson() const
{
    return {{"analytics",
             {{"certificateAuthorityFile", m_ca.string()},
              {"eventStream", {{"endpoint", m_stream}, {"region", REGION}, {"streamName", STREAM}}},
              {"identityPool", {{"endpoint", m_identity}, {"region", REGION}, {"poolId", POOL_ID}}},
              {"suspendEndpoint", SuspendUrl()},
              {"gameAnalytics", {{"endpoint", m_ga}, {"gameKey", GA_KEY}, {"designEventId", "Ads:Event"}}},
              {"appEvents", {{"endpoint", m_appEvents}, {"appId", APP_ID}}}}}};
}

// Each temporary stream closes at the end of its statement, so both files are written out on
// return. The secrets file has a fixed name, so settings files in the same folder share it.
void LoopbackPeers::WriteSettingsFile(const std::filesystem::path& file) const
{
    std::ofstream(file) << SettingsJson().dump(2);
    nlohmann::json secrets = {{"gameAnalyticsSecretKey", GA_SECRET}, {"appClientToken", APP_TOKEN}};
    std::ofstream(file.parent_path() / "local-secrets.json") << secrets.dump(2);
}

nlohmann::json LoopbackPeers::Received() { return Control("GET", "/received"); }
nlohmann::json LoopbackPeers::Stream() { return Control("GET", "/stream"); }
void LoopbackPeers::SetBehaviour(const nlohmann::json& switches) { Control("POST", "/behaviour", switches.dump()); }
// The "{}" body is not empty, so Control also sends the JSON content type.
void LoopbackPeers::Reset() { Control("POST", "/reset", "{}"); }
void LoopbackPeers::ExpireCredentials() { Control("POST", "/expire-credentials", "{}"); }
} // namespace testing_support
