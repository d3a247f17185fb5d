// A small HTTP/1.1 server on 127.0.0.1 for the download tests, on a thread
// of its own, one connection at a time. GET /path serves the file of that
// path below its folder (the query is ignored), or 404. Three kinds of path
// misbehave on purpose:
//   /cut/P       announces the whole length of file P, sends half and closes
//   /slow/P      announces a long body and sends one byte every 50 ms
//   /redirect/P  answers 302 with the location /P
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

namespace panelcraft::test {

// The constructor sets up the listening socket and starts one thread running Serve, which accepts,
// answers and closes each connection before taking the next. stopping_ and requests_ are atomics
// shared between that thread and the test's thread.
class HttpTestServer {
 public:
  explicit HttpTestServer(std::filesystem::path folder) : folder_(std::move(folder)) {
    // The zeroed sin_port binds port 0, so the kernel picks a free loopback port, which
    // getsockname then reads back into address.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // The thread starts only after port_ is set, so Url is correct from the first request on.
    thread_ = std::thread([this] { Serve(); });
  }
  ~HttpTestServer() {
    // Serve polls with a 50 ms timeout and Send checks the flag between writes. So join returns
    // soon after the flag is set, even in the middle of a /slow answer.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
  }
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int Requests() const { return requests_.load(); }

  // A loopback port where nothing listens.
  static int ClosedPort() {
    // The socket is bound to a free port and closed without listening, so a connection to that
    // port is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
  }

 private:
  void Serve() {
    while (!stopping_) {
      pollfd p{listener_, POLLIN, 0};
      // Polling with a timeout instead of blocking in accept lets the loop notice stopping_.
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      // This counts accepted connections, not complete requests, so a client that sends nothing
      // still counts.
      ++requests_;
      Answer(client, RequestPath(client));
      ::close(client);
    }
  }

  // Reads until the blank line that ends the headers and returns the target between the first two
  // spaces, without its query. For example, GET /files/a.bin?x=1 HTTP/1.1 gives /files/a.bin. A
  // connection closed early gives an empty path, which Answer serves as 404 because folder_ itself
  // is no regular file.
  static std::string RequestPath(int client) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return {};
      request.append(buffer, static_cast<size_t>(n));
    }
    const size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);
    return path.substr(0, path.find('?'));
  }

  bool Send(int client, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size() && !stopping_) {
      // MSG_NOSIGNAL makes a write to a client that has gone away return an error instead of
      // raising SIGPIPE, whose default action would end the test process.
      const ssize_t n = ::send(client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    // False when the client failed or stopping_ cut the write short.
    return done == bytes.size();
  }

  // Every answer closes the connection. Content-Length is whatever the caller passes, which lets
  // /slow and /cut announce more than they send.
  static std::string Head(const std::string& status, size_t length, const std::string& extra = "") {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(length) + "\r\n" + extra +
           "Connection: close\r\n\r\n";
  }

  bool ReadFile(const std::string& path, std::string& body) const {
    // relative_path drops the leading slash, so the request path is joined below folder_ instead
    // of replacing it.
    const std::filesystem::path file = folder_ / std::filesystem::path(path).relative_path();
    if (!std::filesystem::is_regular_file(file)) return false;
    std::ifstream in(file, std::ios::binary);
    body.assign(std::istreambuf_iterator<char>(in), {});
    return true;
  }

  static bool Starts(const std::string& path, const std::string& prefix) { return path.rfind(prefix, 0) == 0; }

  void Answer(int client, const std::string& path) {
    std::string body;
    if (Starts(path, "/redirect/")) {
      // substr(10) drops the ten characters of /redirect/, so /redirect/files/a.bin is sent on to
      // /files/a.bin on this same server.
      Send(client, Head("302 Found", 0, "Location: /" + path.substr(10) + "\r\n"));
    } else if (Starts(path, "/slow/")) {
      // The header announces 1 << 20 = 1048576 bytes; at one byte per 50 ms that would take about
      // 52429 s, so the client or the stop flag always ends the answer first.
      if (!Send(client, Head("200 OK", 1 << 20))) return;
      while (!stopping_ && Send(client, "x")) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } else if (Starts(path, "/cut/") && ReadFile(path.substr(4), body)) {
      Send(client, Head("200 OK", body.size()) + body.substr(0, body.size() / 2));
    } else if (ReadFile(path, body)) {
      Send(client, Head("200 OK", body.size()) + body);
    } else {
      const std::string page = "<html><body>not found</body></html>";
      Send(client, Head("404 Not Found", page.size()) + page);
    }
  }

  std::filesystem::path folder_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace panelcraft::test
