/*
 * Runs platform::HttpSession against a loopback server whose handler scripts the replies, and
 * checks both what arrives on the wire and what the reads return. The tests start a RawHttpServer,
 * open a session on its port, take a request from the session, send a body and read the reply
 * through that same request. Handlers run on the server's own threads and pick a reply by the
 * request body. Where time matters, the client's limit and the server's sleep lie far apart, so
 * the elapsed time shows which of them ended the wait.
 */
#include "platform/HttpSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/platform/RawHttpServer.h"

namespace {

using namespace std::chrono_literals;

// The default idle limit of 30 seconds is far beyond what the ordinary tests need. The failure
// test passes 150ms instead, so that a stalled server is given up quickly.
platform::HttpEndpoint EndpointFor(uint16_t port, std::chrono::milliseconds idle = 30000ms) {
  platform::HttpEndpoint endpoint;
  endpoint.agent = "Rodsterball";
  endpoint.host = "127.0.0.1";
  endpoint.port = port;
  endpoint.object = "online/Rodsterball/OnlineUpdate.aspx";
  endpoint.timeouts.idle = idle;
  return endpoint;
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Relies on Read filling the whole buffer unless the reply has ended, so one short piece is the
// stop signal. A reply that is an exact multiple of the piece costs one more read: 1 MiB in pieces
// of 4096 gives 256 full reads and then one of 0. A reply cut off midway ends the loop the same
// way, with the bytes received so far.
std::string ReadAll(platform::HttpRequest& request, std::size_t piece) {
  std::string all;
  std::vector<uint8_t> buffer(piece);
  while (true) {
    const std::size_t n = request.Read(buffer);
    all.append(reinterpret_cast<const char*>(buffer.data()), n);
    if (n < piece) return all;
  }
}

TEST(HttpSession, SendsThePostByteForByteWithNoOtherHeadersAndKeepsTheConnection) {
  RawHttpServer server([](const RawHttpServer::Request& request, const RawHttpServer::Reply& reply) {
    // The reply names the body length the server saw, so each round has its own answer: the first
    // body has 20 bytes and gives "OK\r\n20", the later ones give 3000 and 0. A reply handed to
    // the wrong request would show.
    return reply.Whole("OK\r\n" + std::to_string(request.body.size()));
  });
  auto session = platform::HttpSession::Open(EndpointFor(server.Port()));
  ASSERT_NE(session, nullptr);
  // A body past 1024 bytes, where curl would otherwise ask for 100-continue,
  // with a NUL and high bytes inside.
  std::string large(3000, 'x');
  large[10] = '\0';
  large[11] = '\xE9';
  for (const std::string& body : {std::string("CONNECT\r\na@b.c\r\n\r\n\r\n"), large, std::string()}) {
    auto request = session->OpenRequest();
    ASSERT_TRUE(request->Send(Bytes(body)));
    EXPECT_EQ(ReadAll(*request, 4096), "OK\r\n" + std::to_string(body.size()));
  }
  // The server records a request before it calls the handler, so once the three replies are read
  // all three records are in place.
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const std::string& head = requests[i].head;
    EXPECT_EQ(requests[i].connection, 0) << "every request on one connection";
    EXPECT_TRUE(head.starts_with("POST /online/Rodsterball/OnlineUpdate.aspx HTTP/1.1\r\n")) << head;
    EXPECT_NE(head.find("\r\nUser-Agent: Rodsterball\r\n"), std::string::npos) << head;
    // The announced length is compared with the bytes the server took as the body; for the empty
    // body the header must still be there, with 0.
    EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(requests[i].body.size()) + "\r\n"), std::string::npos);
    for (const char* absent : {"Accept", "Content-Type", "Expect", "Transfer-Encoding"}) {
      // The leading line break ties the match to the start of a header line, so the same word
      // inside a value does not count.
      EXPECT_EQ(head.find(std::string("\r\n") + absent + ":"), std::string::npos) << absent << " in " << head;
    }
  }
  EXPECT_EQ(requests[1].body, large);
  EXPECT_TRUE(requests[2].body.empty());
}

TEST(HttpSession, ReadIsShortOnlyAtTheEndWhateverThePaceAndSize) {
  std::string big(1 << 20, '\0');
  // i * 7 alone repeats every 256 bytes, so all 4096-byte blocks would be equal. Adding i / 4096
  // shifts each block by one: byte 0 is 0 and byte 4096 is 1. A lost or swapped block therefore
  // changes the data.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  // The handler holds big by reference, which works because big is declared first and so outlives
  // the server and its threads.
  RawHttpServer server([&](const RawHttpServer::Request& request, const RawHttpServer::Reply& reply) {
    if (request.body == "drip") {
      reply.Head(10);
      for (char ch : std::string("0123456789")) {
        // The bytes arrive one at a time, 5ms apart, so a Read of four must wait across several
        // arrivals instead of returning what is there.
        std::this_thread::sleep_for(5ms);
        reply.Write(std::string(1, ch));
      }
      return true;
    }
    return reply.Whole(big);
  });
  auto session = platform::HttpSession::Open(EndpointFor(server.Port()));
  auto drip = session->OpenRequest();
  ASSERT_TRUE(drip->Send(Bytes("drip")));
  std::array<uint8_t, 4> four{};
  // Ten bytes come out as 4, 4 and 2; after the short read the end stays the end, and a further
  // Read gives 0.
  EXPECT_EQ(drip->Read(four), 4u);
  EXPECT_EQ(drip->Read(four), 4u);
  EXPECT_EQ(drip->Read(four), 2u);
  EXPECT_EQ(drip->Read(four), 0u);

  // A megabyte read slowly in 4096-byte pieces: the transfer pauses and
  // resumes without losing a byte.
  auto whole = session->OpenRequest();
  ASSERT_TRUE(whole->Send(Bytes("big")));
  // Compared inside EXPECT_TRUE, so that a mismatch does not print a megabyte.
  EXPECT_TRUE(ReadAll(*whole, 4096) == big);
}

TEST(HttpSession, FailuresOfTheServiceFailTheCall) {
  RawHttpServer server([](const RawHttpServer::Request& request, const RawHttpServer::Reply& reply) {
    // The trailing && false makes the handler return false after writing, which closes the
    // connection.
    if (request.body == "garbage") return reply.Write("this is not HTTP at all\r\n\r\n") && false;
    // Announces 100 bytes, sends 4 and hangs up.
    if (request.body == "cut") return reply.Head(100) && reply.Write("OK\r\n") && false;
    if (request.body == "stall-head") {
      // Four times the client's idle limit of 150ms, so the client gives up before the server
      // closes.
      std::this_thread::sleep_for(600ms);
      return false;
    }
    reply.Head(10);
    reply.Write("OK");
    std::this_thread::sleep_for(600ms);  // a stall in the body
    return false;
  });
  auto session = platform::HttpSession::Open(EndpointFor(server.Port(), 150ms));
  // Send also waits for the head of the reply, so a reply without a valid head, or with none in
  // time, fails here and not in Read.
  EXPECT_FALSE(session->OpenRequest()->Send(Bytes("garbage")));
  EXPECT_FALSE(session->OpenRequest()->Send(Bytes("stall-head")));

  auto cut = session->OpenRequest();
  ASSERT_TRUE(cut->Send(Bytes("cut")));
  // The head had arrived, so Send succeeded; the missing 96 bytes show only as a short read.
  EXPECT_EQ(ReadAll(*cut, 100), "OK\r\n");

  auto stall = session->OpenRequest();
  ASSERT_TRUE(stall->Send(Bytes("stall-body")));
  const auto start = std::chrono::steady_clock::now();
  // The piece equals the announced length, so the two bytes that came count as a short read and
  // end the loop.
  EXPECT_EQ(ReadAll(*stall, 10), "OK");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 550ms) << "the idle limit, not the server, ended the read";

  // Nothing listens on a port just released.
  uint16_t closedPort = 0;
  {
    RawHttpServer gone([](const RawHttpServer::Request&, const RawHttpServer::Reply&) { return false; });
    closedPort = gone.Port();
  }
  EXPECT_FALSE(platform::HttpSession::Open(EndpointFor(closedPort))->OpenRequest()->Send(Bytes("x")));
}

TEST(HttpSession, CloseFromAnotherThreadEndsAWaitingReadAtOnce) {
  RawHttpServer server([](const RawHttpServer::Request&, const RawHttpServer::Reply& reply) {
    reply.Head(10);
    reply.Write("OK");
    // Longer than the 1000ms allowed below, so an early return can only come from Close.
    std::this_thread::sleep_for(1500ms);
    return false;
  });
  auto session = platform::HttpSession::Open(EndpointFor(server.Port()));
  auto request = session->OpenRequest();
  ASSERT_TRUE(request->Send(Bytes("wait")));
  std::array<uint8_t, 2> two{};
  // Takes the two bytes already sent, which leaves the next Read nothing to return and makes it
  // wait.
  ASSERT_EQ(request->Read(two), 2u);
  std::thread closer([&] {
    std::this_thread::sleep_for(100ms);
    // Uses request by reference, so this thread is joined before the test ends and the request is
    // destroyed.
    request->Close();
  });
  const auto start = std::chrono::steady_clock::now();
  std::array<uint8_t, 8> rest{};
  EXPECT_EQ(request->Read(rest), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
  closer.join();
  // Closing is final: later reads give 0 and a new Send is refused.
  EXPECT_EQ(request->Read(rest), 0u);
  EXPECT_FALSE(request->Send(Bytes("again")));
}

}  // namespace

TEST(HttpSession, WithoutCurlEveryRequestFailsAsToAServiceOutOfReach) {
  RawHttpServer server([](const RawHttpServer::Request&, const RawHttpServer::Reply& reply) {
    return reply.Whole("OK\r\n");
  });
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The second argument names the curl library to load, and no library has this name. The second
    // attempt shows that an earlier failed load changes nothing.
    auto session = platform::HttpSession::Open(EndpointFor(server.Port()), "librb-no-such-curl.so.4");
    ASSERT_NE(session, nullptr) << "a session, so that the job runs and reports its failure";
    auto request = session->OpenRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(request->Send(Bytes("CONNECT\r\n")));
    std::vector<uint8_t> buffer(16);
    EXPECT_EQ(request->Read(buffer), 0u);
    request->Close();
  }
  // Send failed without a single request reaching the server.
  EXPECT_TRUE(server.Requests().empty());
  // The real library still serves beside the missing one.
  auto session = platform::HttpSession::Open(EndpointFor(server.Port()));
  auto request = session->OpenRequest();
  ASSERT_TRUE(request->Send(Bytes("x")));
  EXPECT_EQ(ReadAll(*request, 64), "OK\r\n");
}
