// What the runner's own file writes share: the reason of a failed system
// call in Polish, a descriptor closed on every way out, and a write that
// goes on until every byte is down.
#pragma once

#include <QString>

#include <string>

// The reason of the system error `code` in Polish: "nie ma takiego pliku",
// "brak uprawnień do zapisu" and so on; `writing` tells which permission
// was missing.
QString SystemReason(int code, bool writing);

// Closes the descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Writes all of `bytes`; false with errno set when it could not.
bool WriteAll(int fd, const std::string& bytes);
