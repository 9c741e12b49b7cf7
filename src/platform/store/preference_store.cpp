/*
 * Keeps preferences as one JSON object in memory and mirrors it to disk. The constructor loads the
 * file once; getters then answer from memory, while setters change the object and rewrite the
 * whole file through replaceFile. A failed write is logged but not reported to the caller, and the
 * new value stays in memory.
 */
#include "platform/store/preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/json/record.h"

namespace engine::store {
namespace {

constexpr const char* kModule = "store";

// An empty HOME counts as unset; the password database comes next, and the working directory is
// the last resort.
std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return ".";
}

bool writeAll(int fd, std::string_view bytes) {
    // write may take fewer bytes than asked, so each pass drops what went out: 10 bytes with 4
    // written leaves 6. A call interrupted by a signal is repeated.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Writes a sibling temporary file, flushes it to disk, then renames it over the target, so a
// reader sees either the old content or the new, never a mix.
bool replaceFile(const std::filesystem::path& target, std::string_view bytes) {
    std::error_code ec;
    // The error code is not examined: without the folder, mkstemp below fails and sets errno.
    std::filesystem::create_directories(target.parent_path(), ec);
    // The temporary sits in the target's own folder because rename cannot cross file systems.
    // mkstemp fills in the six X characters in place, so temp then holds the real name.
    std::string temp = target.string() + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even when writing
    // failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        // unlink can overwrite errno, which save prints as the cause.
        int cause = errno;
        ::unlink(temp.c_str());
        errno = cause;
    }
    return ok;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path folder)
    : file_(std::move(folder) / "preferences.json") {
    load();
}

std::filesystem::path PreferenceStore::defaultFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Relative values are ignored, as the base-directory convention asks.
    std::filesystem::path base = config != nullptr && config[0] == '/'
                                     ? std::filesystem::path(config)
                                     : homeFolder() / ".config";
    return base / "oddboards";
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    const json::Json* value = find(key);
    // A missing key and a value that does not convert both end as nullopt, so either gives the
    // fallback.
    auto read = value ? json::fromJson<std::string>(*value) : std::nullopt;
    return read ? *read : std::string(fallback);
}

int PreferenceStore::getInt(std::string_view key, int fallback) const {
    const json::Json* value = find(key);
    return value ? json::fromJson<int>(*value).value_or(fallback) : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    const json::Json* value = find(key);
    return value ? json::fromJson<float>(*value).value_or(fallback) : fallback;
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    set(key, json::toJson(value));
}
void PreferenceStore::setInt(std::string_view key, int value) {
    set(key, json::toJson(value));
}
void PreferenceStore::setFloat(std::string_view key, float value) {
    set(key, json::toJson(value));
}

void PreferenceStore::deleteKey(std::string_view key) {
    // Deleting an absent key leaves the file untouched.
    if (values_.erase(std::string(key)) > 0) save();
}

// The pointer leads into values_, so use it before the next change to the store.
const json::Json* PreferenceStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

void PreferenceStore::set(std::string_view key, json::Json value) {
    values_[std::string(key)] = std::move(value);
    save();
}

void PreferenceStore::load() {
    std::error_code ec;
    // values_ starts as an empty object, so each early return here leaves an empty, usable store.
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        Log::errorf(kModule, "cannot read {}; starting with no preferences", file_.string());
        return;
    }
    auto parsed = json::tryParse(text.str());
    // Valid JSON that is not an object, such as [1, 2], is refused too, because the store looks
    // values up by key.
    if (!parsed || !parsed->is_object()) {
        Log::errorf(kModule, "{} is corrupt; starting with no preferences", file_.string());
        return;
    }
    values_ = std::move(*parsed);
}

void PreferenceStore::save() const {
    if (!replaceFile(file_, json::dump(values_)))
        Log::errorf(kModule, "cannot write {}: {}", file_.string(), std::strerror(errno));
}

}  // namespace engine::store
