#pragma once

namespace zanto::module {

// The session user's rights as the ERP's functions give them; true means "not allowed".
struct DireitosUsuario {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // Reads the three flags on "Data_Base"; a database error propagates.
    static DireitosUsuario ler();
};

} // namespace zanto::module
