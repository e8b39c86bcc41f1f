// The session bus probe finds the socket libdbus would use and calls a bus live on any answer;
// what it cannot ask (no address, another transport, a refused connection) is left to libdbus.
// A silent bus is the real program's test (tests/platform/a11y/wedged_bus_test.py): it takes
// the whole deadline.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/sdl/SessionBusProbe.h"
#include "platform/sdl/VideoStart.h"

namespace bingo::test {
namespace {

using namespace plat::sdl;
using namespace std::chrono_literals;

// A bus that answers the handshake's first line, once, at a path or an abstract name.
class AnsweringBus {
public:
    explicit AnsweringBus(const std::string& name, bool abstract) : m_fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        name.copy(address.sun_path + (abstract ? 1 : 0), name.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + name.size());
        m_bound = bind(m_fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(m_fd, 4) == 0;
        if (!m_bound)
            return;
        m_server = std::thread([this] {
            const int client = accept(m_fd, nullptr, nullptr);
            if (client < 0)
                return;
            char request[128];
            if (recv(client, request, sizeof request, 0) > 0)
                send(client, "OK 0123\r\n", 9, MSG_NOSIGNAL);
            close(client);
        });
    }
    ~AnsweringBus()
    {
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        if (m_server.joinable())
            m_server.join();
    }
    AnsweringBus(const AnsweringBus&) = delete;
    AnsweringBus& operator=(const AnsweringBus&) = delete;
    bool Bound() const { return m_bound; }

private:
    int m_fd;
    bool m_bound = false;
    std::thread m_server;
};

TEST(SessionBusProbe, AsksTheSocketLibdbusWouldUse)
{
    // A socket's path is short (108 bytes): a folder of its own under /tmp, not the scratch home.
    char made[] = "/tmp/bingo-bus-XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    const std::filesystem::path dir = made;
    const std::string path = (dir / "bus-1").string();
    std::filesystem::remove(path);
    const std::string abstractName = "bingo-probe-test-" + std::to_string(getpid());
    struct Case {
        const char* what;
        std::string address;
        bool serve;
        bool abstract;
        SessionBus expected;
    };
    const Case cases[] = {
        {"a path", "unix:path=" + path + ",guid=0123", true, false, SessionBus::Answers},
        {"an escaped path", "unix:path=" + dir.string() + "/bus%2d1", true, false, SessionBus::Answers},
        {"the first of a list", "unix:path=" + path + ";tcp:host=localhost,port=1", true, false, SessionBus::Answers},
        {"an abstract name", "unix:abstract=" + abstractName, true, true, SessionBus::Answers},
        {"nothing listening", "unix:path=" + path, false, false, SessionBus::Unknown},
        {"another transport", "tcp:host=localhost,port=1", false, false, SessionBus::Unknown},
        {"no path at all", "unix:tmpdir=/tmp", false, false, SessionBus::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        std::optional<AnsweringBus> bus;
        if (c.serve) {
            bus.emplace(c.abstract ? abstractName : path, c.abstract);
            ASSERT_TRUE(bus->Bound());
        }
        ScopedEnvironment address("DBUS_SESSION_BUS_ADDRESS", c.address.c_str());
        EXPECT_EQ(ProbeSessionBus(10s), c.expected);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bingo::test
