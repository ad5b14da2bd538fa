#pragma once
// Addresses as the small browser hands them on: a link, form action or
// Location is resolved against the page's address as text, never decoded
// or re-encoded, so "^", "!", "#", "//" and "http:///" reach the program's
// handlers exactly as the page wrote them.
#include <QString>

namespace platform {

// The scheme in small letters ("http", "about", "file" ...), "" when the
// address has none.
QString AddressScheme(const QString& address);
// The host of an http, https or file address ("" when none), small letters.
QString AddressHost(const QString& address);
// link resolved against base: an address with a scheme stays; "//x" takes
// base's scheme; "/x" base's scheme and host; "#x" and "?x" replace base's
// fragment or query; anything else replaces base's last path segment, with
// "." and ".." segments of the result removed.
QString ResolveAddress(const QString& base, const QString& link);

}  // namespace platform
