/*
 * One thread accepts connections and starts a further thread for each, which cuts requests out of
 * a byte buffer, records them and lets the test's handler write the reply. Waits for the network
 * are polls of 50ms, so that the stop flag set by the destructor is soon noticed. The record of
 * requests is shared with the test's thread under a mutex. Handlers of different connections can
 * run at the same time.
 */
#pragma once
// A loopback TCP server that reads HTTP requests and answers each with
// whatever bytes a test writes, at whatever pace: truncated replies, stalls,
// drips and bytes that are not HTTP at all.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class RawHttpServer {
 public:
  struct Request {
    std::string head;  // request line and headers, up to the blank line
    std::string body;
    int connection = 0;  // the number of the connection it came on, from 0
  };
  class Reply {
   public:
    explicit Reply(int fd) : fd_(fd) {}
    // False once the client has gone.
    bool Write(std::string_view bytes) const {
      while (!bytes.empty()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone into an error return; otherwise SIGPIPE would end the test process.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
      }
      return true;
    }
    // An HTTP reply announcing length bytes, of which body is written.
    bool Head(std::size_t length) const {
      return Write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n");
    }
    bool Whole(std::string_view body) const { return Head(body.size()) && Write(body); }

   private:
    int fd_;
  };
  // Answers one request; returning false closes the connection.
  using Handler = std::function<bool(const Request&, const Reply&)>;

  // The port is left at 0, so the system picks a free one and getsockname reads it back. The
  // socket is listening before the constructor returns, so a client can connect even before the
  // accepting thread first runs.
  explicit RawHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // The accepting thread is joined first, since it alone adds to connections_. A handler that is
  // still sleeping holds the destructor up until it returns.
  ~RawHttpServer() {
    stop_ = true;
    thread_.join();
    for (std::thread& connection : connections_) connection.join();
    ::close(listener_);
  }

  uint16_t Port() const { return port_; }
  std::vector<Request> Requests() const {
    std::lock_guard lock(lock_);
    return requests_;
  }
  bool Stopping() const { return stop_; }

 private:
  void Serve() {
    int next = 0;
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 50) <= 0) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      // The number is taken here on the accepting thread, so it follows the order of acceptance.
      connections_.emplace_back([this, fd, number = next++] { Converse(fd, number); });
    }
  }

  void Converse(int fd, int number) {
    // Kept across requests, because bytes received past one body are the start of the next
    // request.
    std::string buffer;
    while (!stop_) {
      Request request;
      request.connection = number;
      std::size_t end;
      while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!Receive(fd, buffer)) return Close(fd);
      }
      // end + 2 keeps the line break of the last header, so a search for "\r\nName: value\r\n"
      // finds that one too; end + 4 below also drops the blank line.
      request.head = buffer.substr(0, end + 2);
      buffer.erase(0, end + 4);
      std::size_t length = 0;
      const std::size_t field = Lower(request.head).find("content-length:");
      // Lowercasing keeps every offset, so the position found also fits the original head. 15 is
      // the length of "content-length:", and stoul skips the space after it. Without the header
      // the body is empty.
      if (field != std::string::npos) length = std::stoul(request.head.substr(field + 15));
      while (buffer.size() < length) {
        if (!Receive(fd, buffer)) return Close(fd);
      }
      request.body = buffer.substr(0, length);
      buffer.erase(0, length);
      {
        // Recorded before the handler runs, so a test that has its reply also finds the request.
        // The lock is released first, so a sleeping handler does not block Requests.
        std::lock_guard lock(lock_);
        requests_.push_back(request);
      }
      if (!handler_(request, Reply(fd))) break;
    }
    Close(fd);
  }

  // Adds whatever has arrived to the buffer. False means that the client closed, the read failed
  // or the server is stopping.
  bool Receive(int fd, std::string& buffer) {
    while (!stop_) {
      pollfd waiting{fd, POLLIN, 0};
      const int ready = ::poll(&waiting, 1, 50);
      if (ready == 0) continue;
      char chunk[4096];
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      buffer.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    return false;
  }

  static void Close(int fd) { ::close(fd); }
  static std::string Lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
  }

  Handler handler_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<std::thread> connections_;
  mutable std::mutex lock_;
  std::vector<Request> requests_;
};
