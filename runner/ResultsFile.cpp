#include "runner/ResultsFile.h"

#include "runner/FileCalls.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A header longer than this is no header of ours.
constexpr size_t kLongestHeader = 64 * 1024;

// The file's first line, read from the start, and its last byte.
bool ReadEnds(int fd, off_t size, std::string& firstLine, char& last)
{
    std::string head(static_cast<size_t>(std::min<off_t>(size, kLongestHeader)), '\0');
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    if (got < 0 || ::pread(fd, &last, 1, size - 1) != 1)
        return false;
    head.resize(static_cast<size_t>(got));
    firstLine = head.substr(0, head.find('\n'));
    return true;
}

} // namespace

bool AppendResult(const QString& path, const TResultRecord& record,
                  const std::string& verdictColumn, QString& error)
{
    const QByteArray name = QFile::encodeName(path);
    const Descriptor file(::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    auto fail = [&](int code) {
        error = QStringLiteral("Nie można zapisać wyników w pliku „%1”: %2.")
                    .arg(path, SystemReason(code, true));
        return false;
    };
    if (file.get() < 0)
        return fail(errno);
    // Another runner finishing at the same moment waits here, so that the
    // header is written once and no two lines interleave.
    while (::flock(file.get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return fail(errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return fail(errno);

    std::string bytes;
    if (status.st_size == 0) {
        bytes = ResultsCsvHeader(verdictColumn) + ResultsCsvLine(record);
    } else {
        std::string header;
        char last = '\n';
        if (!ReadEnds(file.get(), status.st_size, header, last))
            return fail(errno);
        // A last line without its end (a file edited by hand, say) must not
        // swallow the new one.
        if (last != '\n')
            bytes = "\r\n";
        bytes += ResultsCsvLineFor(header, record);
    }
    if (!WriteAll(file.get(), bytes) || ::fsync(file.get()) != 0) {
        const int code = errno;
        // Takes back a part of the line, so that the file holds whole lines.
        if (::ftruncate(file.get(), status.st_size) == 0)
            ::fsync(file.get());
        return fail(code);
    }
    return true;
}
