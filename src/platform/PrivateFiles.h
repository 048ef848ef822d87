#pragma once
#include <QString>

namespace zanto::platform {

// Files and folders only their owner may read: settings that hold secrets, the embedded
// database, the work folder. Modes are tightened also when the file or folder already
// existed with looser ones.
class PrivateFiles
{
public:
    // Creates the folder (and missing parents) and makes it owner-only (0700).
    static bool makeFolder(const QString& path);
    // Creates the file empty when missing; makes it owner-only (0600).
    static bool makeFile(const QString& path);
    // Makes an existing file owner-only (0600); false when it does not exist.
    static bool tighten(const QString& path);

    // What makeOwnerOnly found and did.
    struct Tightening {
        bool wasLoose = false; // group or others had any right on it
        bool done = false;     // it is owner-only now
        int oldMode = 0;       // the rights it had, as in chmod (0644)
        QString error;         // why it could not be changed
    };
    // Makes an existing file that its group or others may use owner-only (0600), and says what
    // it had, so that the caller can tell the user once: the next time there is nothing to do.
    // Anything but a file (a folder) is left as it is and reported as not loose.
    static Tightening makeOwnerOnly(const QString& path);
};

} // namespace zanto::platform
