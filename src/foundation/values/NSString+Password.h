#pragma once

#include <string>
#include <string_view>

// Digests of a text's UTF-8 bytes as lower-case hexadecimal text.

// The same operation as the one of NSString+NSStringEx.h (one implementation serves both).
std::string md5(std::string_view text);
// SHA-1 of all of the text's UTF-8 bytes, 40 lower-case hexadecimal digits.
std::string sha1(std::string_view text);
