/*
 * Converts text through the Win32 conversion calls, each run twice: once with no output buffer to
 * learn the length, once to fill a string of that size. The source length is passed explicitly, so
 * no terminator is needed or counted. Empty text returns early, because those calls fail on a
 * length of zero. systemErrorText passes the system's UTF-16 message through utf8Of.
 */
#include "wide_text_windows.h"

namespace beamheading {

std::wstring wideOf(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8Of(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string systemErrorText(DWORD error) {
    wchar_t* words = nullptr;
    // Inserts are ignored because no arguments are passed to fill placeholders such as %1.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    if (length == 0 || words == nullptr) return "error " + std::to_string(error);
    std::string text = utf8Of(std::wstring_view(words, length));
    // The system allocated this buffer; text already holds its own copy.
    LocalFree(words);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

}  // namespace beamheading
