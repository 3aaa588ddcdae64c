// UTF-8 text and the UTF-16 text of the Windows API (Windows builds only).
#pragma once

#include <string>
#include <string_view>

namespace classlib {

// UTF-8 as UTF-16; an invalid sequence becomes U+FFFD.
std::wstring Widen(std::string_view utf8);
// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view utf16);

// errno's number for a Windows error code, so that messages read as they do
// on other systems (EIO for one without a counterpart).
int ErrnoOf(unsigned long windows_error) noexcept;

}  // namespace classlib
