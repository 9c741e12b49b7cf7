/*
 * Bridges the credential interface to libsecret, with a Deadline that cancels blocking calls when
 * the limit passes. answers probes the bus over a connection of its own and drops it; the
 * constructor takes the shared session connection and keeps a reference in bus_. Without that
 * connection save, load and remove give up at once; otherwise each makes a new Deadline, issues
 * one synchronous libsecret call and hands any GError to logFailure, which logs and frees it.
 */
#include "platform/store/secret_service_store.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/core/log.h"

namespace engine::store {
namespace {

constexpr const char* kModule = "store";
constexpr const char* kServiceName = "org.freedesktop.secrets";

const SecretSchema* credentialSchema() {
    static const SecretSchema schema = [] {
        // Zeroing the struct leaves the name of attributes[1] null, which ends the attribute list
        // after "key".
        SecretSchema s{};
        s.name = "org.oddboards.Credential";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "key";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// Cancels its GCancellable when the limit passes first, which ends any blocking GIO call given it.
class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds limit)
        : cancellable_(g_cancellable_new()), timer_([this, limit] { watch(limit); }) {}
    ~Deadline() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        // The thread must end before the cancellable is released, since watch may still be
        // cancelling it.
        timer_.join();
        g_object_unref(cancellable_);
    }
    // The timer thread holds this, so the object must stay where it was built.
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    GCancellable* cancellable() const { return cancellable_; }

private:
    void watch(std::chrono::milliseconds limit) {
        bool finished;
        {
            std::unique_lock lock(mutex_);
            // The predicate makes a spurious wake-up wait on, and ends the wait at once if done_
            // was set before it began. With a limit of 3000 ms, a call that ends after 200 ms
            // gives true here and nothing is cancelled.
            finished = wake_.wait_for(lock, limit, [this] { return done_; });
        }
        if (!finished) g_cancellable_cancel(cancellable_);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    GCancellable* cancellable_;
    // Must stay the last member: the thread starts during construction and uses the mutex, the
    // condition, the flag and the cancellable, which have to exist by then.
    std::thread timer_;
};

// The session bus as GDBus would find it, or empty when there is none to find; GDBus itself would
// then try to autolaunch a bus, which can block on a machine without a desktop.
std::optional<std::string> sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && *address != '\0')
        return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return std::nullopt;
    std::string socketPath = std::string(runtime) + "/bus";
    struct stat info {};
    if (::stat(socketPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return std::nullopt;
    // With XDG_RUNTIME_DIR set to /run/user/1000 this gives unix:path=/run/user/1000/bus.
    return "unix:path=" + socketPath;
}

// One call to the bus daemon itself: its reply, or null when it failed or took too long.
GVariant* askBus(GDBusConnection* bus, const char* method, GVariant* arguments,
                 const char* replyType, std::chrono::milliseconds limit,
                 GCancellable* cancellable) {
    // The call takes over a floating arguments variant, so callers pass g_variant_new results
    // without freeing them. A reply that is not null belongs to the caller, who must unref it.
    return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", method, arguments,
                                       G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE,
                                       static_cast<int>(limit.count()), cancellable, nullptr);
}

bool callBus(GDBusConnection* bus, const char* method, GVariant* arguments, const char* replyType,
             std::chrono::milliseconds limit, GCancellable* cancellable) {
    GVariant* reply = askBus(bus, method, arguments, replyType, limit, cancellable);
    if (reply == nullptr) return false;
    g_variant_unref(reply);
    return true;
}

bool nameHasOwner(GDBusConnection* bus, std::chrono::milliseconds limit,
                  GCancellable* cancellable) {
    GVariant* reply =
        askBus(bus, "NameHasOwner", g_variant_new("(s)", kServiceName), "(b)", limit, cancellable);
    if (reply == nullptr) return false;
    gboolean owned = FALSE;
    // A reply of another shape than the requested "(b)" arrives as null, so this format fits.
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

void logFailure(const char* action, GError* error, std::chrono::milliseconds limit) {
    std::string reason = error == nullptr ? "no reason given" : error->message;
    // Only Deadline cancels the cancellables used here, so a cancellation is reported as a
    // timeout, with the limit in place of GLib's message.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        reason = fmt::format("no answer within {} ms", limit.count());
    Log::errorf(kModule, "the Secret Service could not {}: {}", action, reason);
    g_clear_error(&error);
}

}  // namespace

bool SecretServiceStore::answers(std::chrono::milliseconds limit) {
    auto address = sessionBusAddress();
    if (!address) return false;
    // One Deadline spans the connection and the calls after it, so the steps share a single limit
    // instead of each getting a full one.
    Deadline deadline(limit);
    GError* error = nullptr;
    // Said hello to by hand: GDBus's own hello is neither cancellable nor short. A running service
    // counts, and so does one the bus can start.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address->c_str(), G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT, nullptr,
        deadline.cancellable(), &error);
    g_clear_error(&error);
    if (bus == nullptr) return false;
    GCancellable* cancel = deadline.cancellable();
    // Hello must come first, because the bus daemon expects a client to register before it makes
    // other calls. The operators then stop early: a start is requested only when the name was not
    // found to have an owner.
    bool found = callBus(bus, "Hello", nullptr, "(s)", limit, cancel) &&
                 (nameHasOwner(bus, limit, cancel) ||
                  callBus(bus, "StartServiceByName", g_variant_new("(su)", kServiceName, 0u), "(u)",
                          limit, cancel));
    g_object_unref(bus);
    return found;
}

SecretServiceStore::SecretServiceStore(std::chrono::milliseconds limit) : limit_(limit) {
    Deadline deadline(limit_);
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, deadline.cancellable(), &error);
    if (bus == nullptr) {
        logFailure("be reached", error, limit_);
        // bus_ stays empty and is not set later, so this object refuses requests for its whole
        // life.
        return;
    }
    // The shared connection would otherwise end the whole game when the desktop's bus goes away.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    bus_ = std::shared_ptr<void>(bus, g_object_unref);
}

bool SecretServiceStore::save(std::string_view key, std::string_view secret) {
    if (!bus_) return false;
    Deadline deadline(limit_);
    GError* error = nullptr;
    // libsecret takes null-terminated strings, which a string_view does not promise, hence the
    // copies.
    std::string name(key);
    std::string label = "Oddboards: " + name;
    std::string value(secret);
    // The attributes are name and value pairs ended by nullptr. Saving under a key already stored
    // replaces that item.
    bool kept = secret_password_store_sync(credentialSchema(), SECRET_COLLECTION_DEFAULT,
                                           label.c_str(), value.c_str(), deadline.cancellable(),
                                           &error, "key", name.c_str(), nullptr);
    if (!kept) logFailure("save a credential", error, limit_);
    return kept;
}

std::optional<std::string> SecretServiceStore::load(std::string_view key) {
    if (!bus_) return std::nullopt;
    Deadline deadline(limit_);
    GError* error = nullptr;
    std::string name(key);
    gchar* found = secret_password_lookup_sync(credentialSchema(), deadline.cancellable(), &error,
                                               "key", name.c_str(), nullptr);
    // A null result can mean a failure or an absent key; error tells them apart, and only a
    // failure is logged.
    if (error != nullptr) {
        logFailure("load a credential", error, limit_);
        return std::nullopt;
    }
    if (found == nullptr) return std::nullopt;
    std::string value(found);
    // The buffer goes back through secret_password_free, which also clears its memory, so the copy
    // comes first.
    secret_password_free(found);
    return value;
}

bool SecretServiceStore::remove(std::string_view key) {
    if (!bus_) return false;
    Deadline deadline(limit_);
    GError* error = nullptr;
    std::string name(key);
    secret_password_clear_sync(credentialSchema(), deadline.cancellable(), &error, "key",
                               name.c_str(), nullptr);
    // The call's own result is also false when nothing matched, so error decides instead: removing
    // an absent key succeeds.
    if (error == nullptr) return true;
    logFailure("remove a credential", error, limit_);
    return false;
}

}  // namespace engine::store
