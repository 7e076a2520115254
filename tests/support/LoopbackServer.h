/*
 * The constructor binds and listens, then starts a thread that handles one connection at a time:
 * it reads the request head, looks the path up in the response map and writes the stored text back
 * unchanged. Callers build request addresses with Url and full response texts with Response. A
 * pipe carries the stop signal from the destructor to the thread. The response map and the held
 * connections have no lock, because only the thread uses them until it is joined.
 */
#pragma once
// Test helper: serves canned HTTP responses by path on an ephemeral 127.0.0.1 port, from its own thread.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace th::test {

// Serves canned responses by path on an ephemeral loopback port. An empty response keeps the
// connection open without answering, until the server stops.
class LoopbackServer {
public:
    explicit LoopbackServer(std::map<std::string, std::string> i_Responses)
        : m_Responses(std::move(i_Responses)) {
        m_Listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname below reads back which one it
        // chose.
        addr.sin_port = 0;
        if (bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_Listen, 16) != 0)
            throw std::runtime_error("cannot listen on loopback");
        socklen_t len = sizeof addr;
        getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        if (pipe(m_Stop) != 0) throw std::runtime_error("pipe");
        // Started last, because Serve uses the listening socket and the pipe straight away.
        m_Thread = std::thread([this] { Serve(); });
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    // The byte wakes the poll in Serve. The join must come before the closes, as the thread may
    // still be using these descriptors and adding to m_Held.
    ~LoopbackServer() {
        (void)!write(m_Stop[1], "x", 1);
        m_Thread.join();
        for (int fd : {m_Listen, m_Stop[0], m_Stop[1]}) close(fd);
        for (int fd : m_Held) close(fd);
    }
    std::string Url(const std::string& i_Path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + i_Path;
    }

private:
    void Serve() {
        for (;;) {
            pollfd fds[2] = {{m_Listen, POLLIN, 0}, {m_Stop[0], POLLIN, 0}};
            // Waits without a timeout; a stop byte wins over a connection that is waiting at the
            // same moment.
            if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
            const int client = accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::string request;
            char buf[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = read(client, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            // For "GET /config.json HTTP/1.1" the first space is at 3, so start is 4; the next is
            // at 16, which gives the 12 characters of "/config.json".
            const size_t start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            auto it = m_Responses.find(path);
            const std::string response = it != m_Responses.end() ? it->second : Response(404, "no such path");
            if (response.empty()) {
                m_Held.push_back(client);
                continue;
            }
            // write may take only part of the data, so the loop goes on from the first unsent
            // byte.
            for (size_t sent = 0; sent < response.size();) {
                const ssize_t n = write(client, response.data() + sent, response.size() - sent);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            close(client);
        }
    }

public:
    /// A loopback URL on a port that was free a moment ago and is closed again: connection refused.
    static std::string RefusedUrl(const std::string& i_Path = "/config.json") {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        close(s);
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + i_Path;
    }

    // Each header line in i_Extra must bring its own CRLF, since the blank line that ends the head
    // follows it directly. Response(404, "no such path") gives a Content-Length of 12.
    static std::string Response(int i_Status, const std::string& i_Body, const std::string& i_Extra = "") {
        return "HTTP/1.1 " + std::to_string(i_Status) +
               " X\r\nContent-Length: " + std::to_string(i_Body.size()) + "\r\nConnection: close\r\n" +
               i_Extra + "\r\n" + i_Body;
    }

private:
    std::map<std::string, std::string> m_Responses;
    int m_Listen = -1;
    int m_Stop[2] = {-1, -1};
    uint16_t m_Port = 0;
    std::vector<int> m_Held;
    std::thread m_Thread;
};

} // namespace th::test
