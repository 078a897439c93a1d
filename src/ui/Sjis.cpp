/*
 * Both directions go through one iconv wrapper, and Sjis keeps its results in a map behind a
 * mutex, so several threads may ask for texts at once.
 */
#include "ui/Sjis.h"

#include <iconv.h>

#include <mutex>
#include <unordered_map>

namespace {

bool Convert(const char* to, const char* from, std::string_view in, std::string& out) {
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    // Four output bytes per input byte cover the growth: a half-width katakana is one byte in
    // CP932 and three in UTF-8.
    std::string buffer(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    const size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    out.assign(buffer.data(), buffer.size() - dstLeft);
    return result != static_cast<size_t>(-1) && srcLeft == 0;
}

}  // namespace

bool Utf8ToSjis(std::string_view utf8, std::string& out) { return Convert("CP932", "UTF-8", utf8, out); }

bool SjisToUtf8(std::string_view sjis, std::string& out) { return Convert("UTF-8", "CP932", sjis, out); }

const char* Sjis(std::string_view utf8) {
    // Node-based, so the converted strings never move once made.
    static std::mutex lock;
    static std::unordered_map<std::string, std::string> converted;
    std::lock_guard<std::mutex> guard(lock);
    auto found = converted.find(std::string(utf8));
    if (found == converted.end()) {
        std::string sjis;
        // The result is not tested, so a text cut short by a failed conversion is cached too and
        // not tried again.
        Utf8ToSjis(utf8, sjis);
        found = converted.emplace(std::string(utf8), std::move(sjis)).first;
    }
    return found->second.c_str();
}
