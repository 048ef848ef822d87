#pragma once

namespace zanto::framework {

// The hourglass cursor for the lifetime of the object; the normal cursor returns also on error.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

} // namespace zanto::framework
