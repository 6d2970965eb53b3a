// The browser build's store file: `settings.json`, the whole store as one JSON line followed by
// a CRC-32 line over it, written to a temporary name and renamed over the old file, so that a
// stop mid-save leaves the previous or the new file. The checksum tells a damaged file (cut
// short, bytes changed) from a store, and the store's policy then keeps it aside. Floats are
// kept as their bit patterns, so that every value, NaN and -0 included, comes back the same.
// Plain POSIX files: in the browser they live on the IndexedDB-backed folder (see web_storage).
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/stored_settings_database.h"
#include "web/settings_file.h"

namespace regolith {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFormat = "regolith settings 1";

// One hook for the whole program, built on first use. It is empty until onSettingsWritten() sets
// it, so callers test it before calling.
std::function<void()>& writtenHook() {
    static std::function<void()> hook;
    return hook;
}

// The common reflected CRC-32, a byte at a time through a table built on the first call. Its usual
// check input, the digits 123456789, gives cbf43926.
std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// Zero-padded to eight digits, so the line has a fixed form and decode() can compare it as text.
// It takes 15 characters and the terminator.
std::string checksumLine(std::string_view body) {
    char line[24];
    std::snprintf(line, sizeof line, "crc32 %08x\n", static_cast<unsigned>(crc32(body)));
    return line;
}

[[noreturn]] void unreadable(const std::string& why) {
    throw StoreError(StoreFault::Unreadable, why);
}

// Call it straight after the failed system call: the reason comes from errno, copied first because
// building the message may change it.
[[noreturn]] void unavailable(const std::string& what, const fs::path& file) {
    const int error = errno;
    const StoreFault fault = error == ENOSPC || error == EFBIG || error == EDQUOT ? StoreFault::Full
                             : error == EROFS || error == EACCES || error == EPERM
                                 ? StoreFault::ReadOnly
                                 : StoreFault::Unavailable;
    throw StoreError(fault, what + " \"" + file.string() + "\": " + std::strerror(error));
}

std::string encode(const StoredSettings::Database::Ints& ints,
                   const StoredSettings::Database::Floats& floats) {
    nlohmann::json document{{"format", kFormat},
                            {"ints", nlohmann::json::object()},
                            {"floats", nlohmann::json::object()}};
    for (const auto& [key, value] : ints) document["ints"][key] = value;
    // JSON has no NaN, so the bits go in as an unsigned integer: 1.0f is stored as 1065353216.
    for (const auto& [key, value] : floats)
        document["floats"][key] = std::bit_cast<std::uint32_t>(value);
    // The newline belongs to the checksummed bytes, and decode() has to cut the body at the same
    // place.
    std::string body = document.dump() + "\n";
    return body + checksumLine(body);
}

void decode(const std::string& text, StoredSettings::Database::Ints& ints,
            StoredSettings::Database::Floats& floats) {
    // The search starts before the final newline and so finds the one that ends the JSON line. For
    // "{}" and its checksum line, 18 bytes in all, it starts at 16 and finds 2, which makes the
    // body 3 bytes.
    const std::size_t lastLine = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
    if (text.empty() || text.back() != '\n' || lastLine == std::string::npos)
        unreadable("not a settings store: no checksum line");
    const std::string_view body(text.data(), lastLine + 1);
    // Compared before parsing, so that damage is reported as damage and not as a JSON error.
    if (text.substr(lastLine + 1) != checksumLine(body))
        unreadable("damaged: the checksum does not match");
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception& error) {
        unreadable(std::string("not a settings store: ") + error.what());
    }
    // The object test comes first because value() throws on anything else. A missing section reads
    // as null through operator[] and is refused here too.
    if (!document.is_object() || document.value("format", "") != kFormat ||
        !document["ints"].is_object() || !document["floats"].is_object())
        unreadable("not a settings store: unknown format");
    for (const auto& [key, value] : document["ints"].items()) {
        // Read as 64 bits first, so that 2147483648, one past the largest int, is refused and not
        // wrapped.
        if (!value.is_number_integer() ||
            value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            value.get<std::int64_t>() > std::numeric_limits<int>::max())
            unreadable("not a settings store: integer entry \"" + key + "\" is not a 32-bit int");
        // Entries are stored as they pass, so after a throw the caller's maps may be partly
        // filled.
        ints[key] = value.get<int>();
    }
    for (const auto& [key, value] : document["floats"].items()) {
        // Bit patterns are whole and not negative: -1 or 1.5 is refused, 4294967295 is the largest
        // taken.
        if (!value.is_number_unsigned() ||
            value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
            unreadable("not a settings store: float entry \"" + key + "\" is not a number");
        floats[key] = std::bit_cast<float>(value.get<std::uint32_t>());
    }
}

void writeWhole(const fs::path& file, const std::string& text) {
    // In the same folder as the store, because a rename cannot cross file systems.
    const fs::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) unavailable("cannot write", temporary);
    std::size_t written = 0;
    while (written < text.size()) {
        // One call may take only part of the text; the loop goes on from what was written, and an
        // interrupted call is repeated.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            unavailable("cannot write", temporary);
        }
        written += static_cast<std::size_t>(n);
    }
    // On the new contents before the rename makes them the store's.
    if (::fsync(fd) != 0 || ::close(fd) != 0) unavailable("cannot write", temporary);
    if (::rename(temporary.c_str(), file.c_str()) != 0) unavailable("cannot replace", file);
}

// Keeps a copy of the file's entries, because callers pass only changes while the file is written
// whole. On an existing store load() must come before write(), or the entries not in that change
// would be lost.
class JsonFileDatabase final : public StoredSettings::Database {
  public:
    JsonFileDatabase(const fs::path& storeFile, bool readOnly)
        : Database(storeFile), readOnly_(readOnly) {
        std::error_code error;
        // A read-only opening changes nothing on disk: it neither creates a store nor removes a
        // leftover temporary file.
        if (readOnly) {
            if (!fs::exists(file, error))
                throw StoreError(StoreFault::Unavailable, "there is no store yet");
            return;
        }
        fs::remove(file.string() + ".tmp", error);  // a save cut short; the store is intact
        // A new store is a valid file with no entries, so load() needs no special case. The hook
        // is not called for it.
        if (!fs::exists(file, error)) writeWhole(file, encode({}, {}));
    }

    void load(Ints& ints, Floats& floats) override {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        if (!in) unavailable("cannot read", file);
        text << in.rdbuf();
        decode(text.str(), ints, floats);
        // Reached only when the whole text decoded, so a damaged file leaves the copy as it was.
        ints_ = ints;
        floats_ = floats;
    }

    // The whole store each time: it is a few dozen entries.
    void write(const Ints& changedInts, const Floats& changedFloats, int /*waitMs*/) override {
        if (readOnly_) throw StoreError(StoreFault::ReadOnly, "opened to be read only");
        // Merged in new maps: if writeWhole() throws, the members still describe the old file.
        // With a=1, b=2 held and b=3 changed, the file gets a=1, b=3.
        Ints ints = ints_;
        Floats floats = floats_;
        for (const auto& [key, value] : changedInts) ints.insert_or_assign(key, value);
        for (const auto& [key, value] : changedFloats) floats.insert_or_assign(key, value);
        writeWhole(file, encode(ints, floats));
        ints_ = std::move(ints);
        floats_ = std::move(floats);
        // Last, so that the hook finds the new file in place; a failed write never gets here.
        if (writtenHook()) writtenHook()();
    }

    bool writable() const override { return !readOnly_; }

  private:
    bool readOnly_;
    // What the file holds: a write is the whole store.
    Ints ints_;
    Floats floats_;
};

}  // namespace

const char* const StoredSettings::Database::kFileName = "settings.json";

std::unique_ptr<StoredSettings::Database> StoredSettings::Database::open(const fs::path& file,
                                                                         bool readOnly) {
    return std::make_unique<JsonFileDatabase>(file, readOnly);
}

// Takes the first free number, so earlier damaged files are kept: with -1 and -2 there, this one
// becomes -3. A failed rename throws before the hook is called.
fs::path StoredSettings::Database::keepAside(const fs::path& file) {
    for (int n = 1;; ++n) {
        const fs::path aside = file.string() + ".unreadable-" + std::to_string(n);
        // symlink_status does not follow links, so a dangling link also counts as taken.
        if (fs::exists(fs::symlink_status(aside))) continue;
        fs::rename(file, aside);
        if (writtenHook()) writtenHook()();
        return aside;
    }
}

namespace web {

// Replaces the previous hook; an empty function turns the calls off.
void onSettingsWritten(std::function<void()> hook) {
    writtenHook() = std::move(hook);
}

}  // namespace web

}  // namespace regolith
