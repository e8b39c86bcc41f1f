#include "platform/a11y/BusProbe.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>

namespace plat::a11y {
namespace {

// How long the registry may take to answer once the bus did: it is started on demand.
constexpr int kRegistryTimeoutMs = 25000;

// The bus as the bridge will find it (libatspi keeps the connection for it), and its registry,
// which the bridge registers with as it starts.
BusProbe::Outcome Probe()
{
    DBusConnection* bus = atspi_get_a11y_bus();
    if (!bus)
        return BusProbe::Outcome::Absent;
    DBusMessage* ping = dbus_message_new_method_call(
        "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.freedesktop.DBus.Peer", "Ping");
    if (!ping)
        return BusProbe::Outcome::Absent;
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, ping, kRegistryTimeoutMs, &error);
    dbus_message_unref(ping);
    if (!reply) {
        const bool silent
            = dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) || dbus_error_has_name(&error, DBUS_ERROR_TIMEOUT);
        dbus_error_free(&error);
        return silent ? BusProbe::Outcome::Silent : BusProbe::Outcome::Absent;
    }
    dbus_message_unref(reply);
    return BusProbe::Outcome::Answered;
}

}  // namespace

bool BusProbe::Shared::Settle(Outcome settledAs)
{
    std::function<void()> toWake;
    {
        std::lock_guard lock(mutex);
        if (outcome != Outcome::Waiting || quit)
            return false;
        outcome = settledAs;
        toWake = wake;
    }
    settled.notify_all();
    if (toWake)
        toWake();
    return true;
}

BusProbe::BusProbe(std::chrono::milliseconds deadline, std::function<void()> wake)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->wake = std::move(wake);
    // Detached: it may block for ever inside the D-Bus calls, and owns its share of the state.
    std::thread([shared = m_shared] { shared->Settle(Probe()); }).detach();
    m_deadline = std::thread([shared = m_shared, deadline] {
        std::unique_lock lock(shared->mutex);
        if (shared->settled.wait_for(
                lock, deadline, [&] { return shared->outcome != Outcome::Waiting || shared->quit; }))
            return;
        lock.unlock();
        shared->Settle(Outcome::Silent);
    });
}

BusProbe::~BusProbe()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->quit = true;
        m_shared->wake = nullptr;
    }
    m_shared->settled.notify_all();
    m_deadline.join();
}

BusProbe::Outcome BusProbe::Result() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->outcome;
}

}  // namespace plat::a11y
