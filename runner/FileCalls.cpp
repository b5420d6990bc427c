/*
 * Helpers for the runner's own file writes. SystemReason turns an errno into a Polish reason for
 * messages. Descriptor closes a descriptor when it goes out of scope, and WriteAll loops until the
 * whole buffer is written or a real error occurs.
 */
#include "runner/FileCalls.h"

#include <cerrno>
#include <unistd.h>

QString SystemReason(int code, bool writing)
{
    // Codes not listed fall to the default, which keeps the numeric code in the message.
    switch (code) {
    case EACCES:
    case EPERM:
        return writing ? QStringLiteral("brak uprawnień do zapisu")
                       : QStringLiteral("brak uprawnień do odczytu");
    case EROFS:
        return QStringLiteral("nośnik jest tylko do odczytu");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("brak miejsca na dysku");
    case ENOENT:
        return writing ? QStringLiteral("folder nie istnieje")
                       : QStringLiteral("nie ma takiego pliku");
    case ENOTDIR:
        return QStringLiteral("folder nie istnieje");
    case EISDIR:
        return QStringLiteral("to jest folder");
    case ENAMETOOLONG:
        return QStringLiteral("nazwa jest za długa");
    case ELOOP:
        return QStringLiteral("za dużo dowiązań symbolicznych");
    case EIO:
        return QStringLiteral("błąd odczytu lub zapisu nośnika");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("otwarto za dużo plików");
    case ENOMEM:
        return QStringLiteral("brak pamięci");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("plik jest zajęty");
    default:
        return QStringLiteral("błąd systemu nr %1").arg(code);
    }
}

Descriptor::~Descriptor()
{
    // A negative descriptor, as left by a failed open, is not closed.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the rest is written from `done` on.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A zero-byte write is turned into EIO, so callers that build messages from errno still
        // get a reason.
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}
